#pragma once

#include "core/platform/OfficeTimeLimits.h"

#include <QString>
#include <QtGlobal>

namespace vorvel::office {

// Where Vorvel's own office lives. One office serves every Vorvel of a user:
// it listens on a named pipe and keeps a profile of its own, so it never
// touches the user's LibreOffice and the user's never takes our calls.
struct OfficeSettings {
    QString programFolder;  // LibreOffice's program folder (soffice, fundamentalrc)
    QString pipeName;       // vorvel-<uid>-<random part>, see OfficePipe.h
    // Where the pipe name is kept, so every Vorvel of the user finds the same
    // office and a move away from an unsafe socket lasts; empty: not kept.
    QString pipeNameFile;                                       // $XDG_CACHE_HOME/vorvel/office-pipe
    QString profileFolder;                                      // $XDG_CACHE_HOME/vorvel/office-profile
    int startTimeoutMs = platform::OfficeTimeLimits{}.startMs;  // how long a starting office may take to answer
    qint64 restartAboveBytes = qint64(800) * 1024 * 1024;       // 0: never restart

    // The settings of the running user. The first call makes the pipe name
    // and keeps it in a private folder (0700).
    static OfficeSettings forCurrentUser();
    QString sofficePath() const;
    QString profileUrl() const;    // as -env:UserInstallation wants it
    QString acceptString() const;  // pipe,name=...;urp;StarOffice.ComponentContext
    QString connectUrl() const;    // uno:pipe,name=...;urp;StarOffice.ComponentContext
};

}  // namespace vorvel::office
