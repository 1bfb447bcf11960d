#pragma once

#include <QString>
#include <sys/types.h>

// The named pipe Vorvel's office listens on. The office library makes it a
// socket in the shared temporary folder (/tmp/OSL_PIPE_<uid>_<name>), where
// any account can create a file first: a socket that another account owns,
// or that others may write to, could hand our documents to someone else and
// is never used.
namespace vorvel::office::pipe {

// The socket file the office library uses for a pipe of this user.
QString socketPath(const QString& pipeName);

enum class SocketState {
    Absent,   // no file: no office listens there
    Safe,     // a socket of this user that no other account may write to
    Foreign,  // a file of another account
    Unsafe,   // this user's, but not a socket or writable by others
};

struct SocketCheck {
    SocketState state = SocketState::Absent;
    QString path;
    uid_t owner = 0;
};

SocketCheck checkSocket(const QString& pipeName);

// Takes write access for group and others away from a socket of this user
// (an office started under a lax umask); true when it is safe afterwards.
bool tightenSocket(const QString& pipeName);

// A pipe name no other account can guess: vorvel-<uid>-<random>.
QString randomPipeName();

// The pipe name kept in file; empty when there is none, or the file is
// damaged or holds another account's name.
QString readPipeName(const QString& file);
// The pipe name kept in file. A missing or damaged file gets a new random
// name; the file's folder is made private (0700) first. Empty when the file
// cannot be written.
QString keptPipeName(const QString& file);
// Keeps another name in file, for the next program and the next start.
bool keepPipeName(const QString& file, const QString& name);

// The operator's message when a file of the temporary folder belonged to
// another account, or was open to all, and the office moved to a new name.
QString movedNotice(const SocketCheck& check);

// The operator's message when the office's own single-instance socket was
// taken by another account, so that an office started there would have
// handed its start to that account, and the office started under another
// name instead.
QString takenStartNotice(const SocketCheck& check);

}  // namespace vorvel::office::pipe
