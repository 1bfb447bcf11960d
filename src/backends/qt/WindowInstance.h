#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace vorvel::platform {

// One window per program folder. Two windows on one folder would each write
// their own roster snapshot and set.ini would name only the last one: the
// other window's edits would be lost at the next start without a word.
//
// The first window holds a lock file in the program folder (a lock left by
// a killed program is taken over) and listens on a local socket in the
// user's private runtime folder, named after the folder's canonical path. A
// second start on the same folder asks the first window to come to the
// front and ends; when the first cannot be reached (it hangs, or belongs to
// another account), the second says so and ends. A second start touches
// nothing in the folder.
class WindowInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,      // this window is the folder's: go on
        Forwarded,  // the folder's window was asked to come forward: end quietly
        InUse,      // another window holds the folder and did not answer
    };

    // runtimeFolder: where the socket goes (made private when missing);
    // answerMs: how long a second start waits for the first window.
    WindowInstance(const QString& programFolder, const QString& runtimeFolder, int answerMs = kAnswerMs);
    ~WindowInstance() override;
    WindowInstance(const WindowInstance&) = delete;
    WindowInstance& operator=(const WindowInstance&) = delete;

    Start start();
    // For a second start: its exit status; Start::InUse is told on standard
    // error and in a message box first.
    int endSecondStart(Start start) const;
    // The operator's message for Start::InUse.
    QString inUseMessage() const;
    // From now on a second start on the folder brings window to the front.
    void bringForwardOnRequest(QWidget* window);

    static constexpr int kAnswerMs = 3000;

signals:
    // A second start asked for the window (after it was brought forward).
    void asked();

private:
    bool askFirstWindow(bool lockHeld);
    bool listen();
    void answer();

    QString m_programFolder;
    QString m_runtimeFolder;
    QString m_serverName;
    int m_answerMs;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    QPointer<QWidget> m_window;
};

// Exit status of a second window that found its folder in use.
inline constexpr int kFolderInUseExit = 2;

}  // namespace vorvel::platform
