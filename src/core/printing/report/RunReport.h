#pragma once

#include "core/printing/run/RecordRunner.h"

#include <QString>
#include <QStringList>

namespace vorvel {

class RunLog;

// The operator's message at the end of a run that did not go through whole:
// each failed record with its number, name and a short reason, what was not
// reached and why, and where the details are. Empty when all went through.
QString runReportMessage(const RunOutcome& outcome, const QString& logPath);

// What the command line prints at the end of a run: each record that did
// not go through with the whole of its reason, one line a record, what else
// failed, and a last line that counts them.
QStringList runOutcomeLines(const RunOutcome& outcome);

// Writes the details of every failure to the log; false when it cannot.
bool logRunFailures(const RunLog& log, const RunOutcome& outcome);

// The summary of the records that did not go through; one line a record, at
// most `maxLines` of them, then how many more.
QString failedRecordsMessage(const QStringList& failures, int total, int maxLines = 15);

}  // namespace vorvel
