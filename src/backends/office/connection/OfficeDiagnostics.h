#pragma once

#include <QtGlobal>

namespace vorvel::office {

// Figures about the office process behind a connection, for tests and benches.
struct OfficeDiagnostics {
    qint64 pid = 0;            // the office process (soffice.bin); 0 when unknown
    qint64 residentBytes = 0;  // its resident memory; 0 when unknown
    int starts = 0;            // offices this connection has started
    int orphansClosed = 0;     // documents the last new connection found orphaned and closed
};

}  // namespace vorvel::office
