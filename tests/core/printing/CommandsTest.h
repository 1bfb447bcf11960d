#pragma once

#include "fakes/FakeStatusLine.h"
#include "support/CommandsRig.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vorvel::test {

// The print commands on fakes, with the line under the grid they report to.
struct CommandsTest : ::testing::Test, CommandsRig {
    FakeStatusLine status;

    CommandsTest() { commands.setStatusLine(&status); }

    QStringList printedTexts() const { return printers.jobTexts(); }
    void setRange(const char16_t* first, const char16_t* last)
    {
        range.setFirstText(QString::fromUtf16(first));
        range.setLastText(QString::fromUtf16(last));
    }
    QString lastRecordSetting() const
    {
        return settings.read(QStringLiteral("记录"), QStringLiteral("最后打铃条目"), QStringLiteral("<none>"));
    }
};

// Eight records, one name each.
inline const QStringList kEight = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
                                   QStringLiteral("戊"), QStringLiteral("己"), QStringLiteral("庚"), QStringLiteral("辛")};

}  // namespace vorvel::test
