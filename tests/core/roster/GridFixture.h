#pragma once

#include "support/RosterRig.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace vorvel::test {

// The time of a test's first paste, which names its snapshot.
inline const QDateTime kPasteTime(QDate(2026, 12, 13), QTime(9, 30, 5));

// The roster's commands in a program folder of their own, the clock at
// kPasteTime.
struct GridFixture : ::testing::Test, RosterRig {
    GridFixture() { now = kPasteTime; }

    QString lastDataFile() const { return settings.read(QStringLiteral("记录"), QStringLiteral("最后数据文件")); }
};

}  // namespace vorvel::test
