#pragma once

#include "OfficeSettings.h"

#include <QString>
#include <QtGlobal>

// The office as an operating-system process: start it, find it, measure and
// end it. Nothing here speaks UNO.
namespace vorvel::office::process {

// Starts a headless office that accepts calls on the settings' pipe. It runs
// detached: it outlives this program and is no child of it. False (and why in
// *error) when the program could not be started at all. *notice gets what
// the operator should be told about the start (see installationForStart()).
bool startOffice(const OfficeSettings& settings, QString* error, QString* notice = nullptr);

// The process id of the office (soffice.bin) listening on the pipe; 0 if none.
qint64 findOffice(const QString& pipeName);

// Resident memory of a process in bytes; 0 when it is gone.
qint64 residentBytes(qint64 pid);

bool isRunning(qint64 pid);

// The start time of a process in clock ticks since boot, which tells a process
// from a later one that got the same id; 0 when it is gone.
qint64 startTime(qint64 pid);

// Kills the process and waits up to timeoutMs for it to be gone.
bool kill(qint64 pid, int timeoutMs);

// Waits up to timeoutMs for the process to end by itself.
bool waitGone(qint64 pid, int timeoutMs);

}  // namespace vorvel::office::process
