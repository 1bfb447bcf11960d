#pragma once

#include <QString>
#include <expected>
#include <sys/types.h>

namespace vorvel::platform {

// Makes path a folder that only this account may enter (0700): created when
// missing; one already there must be a real folder (not a link) of this
// account, and loses whatever group and others could do with it. The error
// is in the operator's words. The parent must exist.
std::expected<void, QString> makePrivateFolder(const QString& path);

// The same for each missing folder from the first one that exists down to
// path; folders that already exist above base are left as they are.
std::expected<void, QString> makePrivateFolders(const QString& path);

// From now on every folder and file the program makes, and the office it
// starts, is this account's alone (folders 0700, files 0600): the roster,
// photos and certificates name pupils. A file replaced keeps its mode.
// Gives the mask that was in force.
mode_t usePrivateFileModes();

// Where this account's private temporary folders go: $XDG_RUNTIME_DIR/vorvel
// when that runtime folder is this account's alone, else
// $XDG_CACHE_HOME/vorvel/tmp (~/.cache/vorvel/tmp).
QString privateTemporaryBase();

// The folder every temporary file of one running program goes in: a fresh
// folder of its own (0700, made with an unguessable name) under a private
// base. The program holds a lock on it while it runs; folders of programs
// that ended without removing theirs (killed, crashed) are removed when
// the next program makes its folder. Its own is removed when it goes.
class PrivateTemporaryFolder {
public:
    explicit PrivateTemporaryFolder(const QString& base = privateTemporaryBase());
    ~PrivateTemporaryFolder();
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    // When the base cannot be used (another account's, not a folder), the
    // folder is made in the system's temporary folder instead, as private
    // but not cleaned up after a killed program; error() says why.
    bool isReady() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString error() const { return m_error; }
    // How many left-over folders of ended programs were removed.
    int removedLeftOvers() const { return m_removed; }

    // Makes this folder the temporary folder of the program and of what it
    // starts (TMPDIR), so Qt's temporary files and the office's go there.
    void enter() const;

private:
    int removeLeftOvers(const QString& base);
    bool makeRunFolder(const QString& base);

    QString m_path;
    QString m_error;
    int m_lock = -1;
    int m_removed = 0;
};

}  // namespace vorvel::platform
