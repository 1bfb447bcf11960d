#pragma once

#include <QString>
#include <sys/types.h>

namespace vorvel::test {

// A unix socket at path, listening or left behind as a stale file, owned by
// owner with the given mode (the test runs as root to give it away). Removed
// with the object.
class TestSocket {
public:
    enum Kind { Listening, Stale };
    TestSocket(const QString& path, Kind kind, uid_t owner, mode_t mode);
    ~TestSocket();
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;

    bool isReady() const { return m_ready; }
    // Whether anyone connected to the listening socket so far.
    bool wasConnected();

private:
    QString m_path;
    int m_fd = -1;
    bool m_ready = false;
};

}  // namespace vorvel::test
