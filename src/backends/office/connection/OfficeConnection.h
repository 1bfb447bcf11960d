#pragma once

#include "OfficeClients.h"
#include "OfficeDiagnostics.h"
#include "OfficePipe.h"
#include "OfficeSettings.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <atomic>
#include <mutex>

namespace vorvel::office {

// The program's line to Vorvel's office: finds the office on its pipe or
// starts one, notices when it died and starts a fresh one on the next
// connect(). Document and workbook code both work through it.
class OfficeConnection {
public:
    explicit OfficeConnection(OfficeSettings settings);
    ~OfficeConnection();

    OfficeConnection(const OfficeConnection&) = delete;
    OfficeConnection& operator=(const OfficeConnection&) = delete;

    // Keeps a live connection; otherwise connects to the office on the pipe,
    // starting one when none answers within a bounded wait. On a new
    // connection, documents that no running Vorvel holds are closed. An office
    // grown past its memory limit is restarted first when it holds no document.
    //
    // The pipe's socket is used only when it is this user's alone, checked
    // before connecting and again once connected; otherwise the office moves
    // to a new random name and takeNotice() tells the operator. An office
    // found running that cannot open files whose path holds Chinese (started
    // in a locale without UTF-8) is replaced once, and why is logged.
    bool connect();
    bool isConnected() const { return m_desktop.is(); }

    // After a call failed with a runtime error: true when the office still
    // answers; otherwise the connection is dropped and false returned.
    bool confirmAlive();
    // Forgets the connection without touching the office.
    void drop();

    css::uno::Reference<css::uno::XComponentContext> context() const { return m_context; }
    css::uno::Reference<css::frame::XDesktop2> desktop() const { return m_desktop; }

    // Paths of documents this program holds open in the office.
    OfficeClients& clients() { return m_clients; }

    // The office process's resident memory; 0 when unknown.
    qint64 officeResidentBytes() const;
    // Counts the new connections; documents of an older one are gone.
    int generation() const { return m_generation; }
    // Figures about the office process, for tests and benches.
    OfficeDiagnostics diagnostics() const;

    // Kills the office on our pipe now, from any thread, without a word to
    // it: for an office that no longer answers. The call in flight then
    // fails, a start under way gives up, and the next connect() starts afresh.
    void abort();

    // The settings in force: the pipe name is the one now used.
    const OfficeSettings& settings() const { return m_settings; }
    QString lastError() const { return m_lastError; }
    // What the operator should be told about the last connections, once.
    QString takeNotice();

private:
    bool connectSafely();
    bool connectOnce(bool* socketTaken);
    void choosePipe();
    void usePipe(const QString& name);
    void moveAwayFrom(const pipe::SocketCheck& check);
    bool reachedOwnSocket(bool started);
    bool resolve(bool* noOffice);
    bool startAndResolve();
    bool opensChinesePaths();
    bool restartIfGrown();
    // Ends the office (asks it to quit, then kills it) and drops the connection.
    void terminateOffice();
    void closeOrphans();

    OfficeSettings m_settings;
    OfficeClients m_clients;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
    qint64 m_pid = 0;
    int m_starts = 0;
    int m_generation = 0;
    int m_orphansClosed = 0;
    QString m_lastError;
    std::atomic<bool> m_aborted = false;
    // The pipe, for abort() on another thread.
    mutable std::mutex m_abortMutex;
    QString m_abortPipe;
    QString m_notice;
};

}  // namespace vorvel::office
