#pragma once

#include "core/printing/outputs/Delivery.h"
#include "core/printing/run/RecordRunner.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vorvel {

// The one line a run leaves in the window:
//   已发送 120 张到 证书打印机，用时 20 秒
//   已发送 118 张到 证书打印机，2 条没有完成，用时 20 秒
//   已预览第 7 条 / 已预览第 3 至 5 条 / 已预览 4 条
//   已导出 120 份PDF，用时 9 秒
// Empty for a run that held no record.
QString runStatusLine(MergeMode mode, const RunOutcome& outcome, const QString& printer, qint64 elapsedMs);

// Where a range run that ended early goes on: the first record of the
// range's last stretch of records not printed, 0 when the range's last
// record was printed. `done` holds the records that went through, in any
// run of the command.
int resumeRecord(const QList<int>& range, const QSet<int>& done);

// The records of a run that did not go through, failed or not reached, in
// roster order: what "重新打印这 N 条" prints.
QList<int> recordsToRetry(const RunOutcome& outcome);

}  // namespace vorvel
