/*
 * Checks the console backends against a temporary file standing in for the terminal.
 * ConsoleProgress writes one line per record when told it is not on a terminal, and a bar redrawn
 * after carriage returns when it is. ConsoleDialogs prints each message and question as a line,
 * answers every question no and chooses no folder or file. Each test reads back everything written
 * through streamText.
 */
#include "backends/console/ConsoleDialogs.h"
#include "backends/console/ConsoleProgress.h"
#include "support/PdfPages.h"

#include <QString>
#include <cstdio>
#include <gtest/gtest.h>

using namespace vorvel;
using vorvel::test::streamText;

namespace {

// The file the progress and dialogs write to, closed when the test ends.
struct Stream {
    std::FILE* file = std::tmpfile();
    ~Stream() { std::fclose(file); }
};

}  // namespace

TEST(ConsoleProgress, ALinePerRecordWhenNotOnATerminal)
{
    Stream out;
    platform::ConsoleProgress progress(out.file, false);
    progress.startBusy(QStringLiteral("正在读取名册 a.xlsx"));
    progress.start(3);
    EXPECT_TRUE(progress.advance(1, QStringLiteral("张三")));
    EXPECT_TRUE(progress.advance(2, QStringLiteral("李四")));
    progress.finish();
    EXPECT_EQ(streamText(out.file), QStringLiteral("正在读取名册 a.xlsx……\n[1/3] 张三\n[2/3] 李四\n"));
}

TEST(ConsoleProgress, ABarRedrawnInPlaceOnATerminal)
{
    Stream out;
    platform::ConsoleProgress progress(out.file, true);
    progress.start(4);
    progress.advance(1, QStringLiteral("张三"));
    progress.advance(3, QStringLiteral("王五"));
    progress.finish();
    // Skipping the empty parts gives one piece per draw: two advances and the finish make three.
    const QStringList draws = streamText(out.file).split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(draws.size(), 3);
    EXPECT_TRUE(draws.at(0).startsWith(QStringLiteral("[.............................."))) << draws.at(0).toStdString();
    EXPECT_TRUE(draws.at(0).contains(QStringLiteral("1/4 张三")));
    // The bar counts the records before the one named: advance(3) of 4 shows two done, and 2/4 of
    // 30 cells is 15.
    EXPECT_TRUE(draws.at(1).startsWith(QStringLiteral("[###############..............."))) << "half done";
    EXPECT_TRUE(draws.at(2).startsWith(QStringLiteral("[##############################] 4/4")));
    EXPECT_TRUE(draws.at(2).endsWith(u'\n')) << "the next line starts below the bar";
}

TEST(ConsoleDialogs, MessagesAreLinesAndNobodyAnswersYes)
{
    Stream out;
    platform::ConsoleDialogs dialogs(out.file);
    dialogs.information(QStringLiteral("第3条 丙：无法写入模板副本"));
    EXPECT_FALSE(dialogs.question(QStringLiteral("确定要全部打印吗？")));
    EXPECT_TRUE(dialogs.browseFolder(QStringLiteral("t"), QStringLiteral("/")).isEmpty());
    EXPECT_TRUE(dialogs.openFile(QStringLiteral("t"), {}, QStringLiteral("/")).isEmpty());
    // The refused question is still printed, with its answer after it.
    EXPECT_EQ(streamText(out.file), QStringLiteral("第3条 丙：无法写入模板副本\n确定要全部打印吗？（否）\n"));
}
