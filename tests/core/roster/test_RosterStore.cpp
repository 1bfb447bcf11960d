// Edits to the roster saved a moment later into a snapshot of their own,
// undone, cleared, and a save that fails.
#include "GridFixture.h"
#include "core/roster/PrintRange.h"
#include "core/roster/RosterDataFile.h"
#include "core/roster/RosterGrid.h"
#include "core/roster/RosterModel.h"
#include "core/settings/AnsiText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// Lists the snapshot files, those ending in .dat, in the folder RosterDataFile::folder gives for
// the program folder, sorted by name.
QStringList snapshotFiles(const TempProgramFolder& folder)
{
    return QDir(RosterDataFile::folder(folder.path())).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
}

}  // namespace

TEST_F(GridFixture, EditsGoIntoOneSnapshotOfTheirOwnAndThePasteStaysAsItWas)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    grid.pasteFromClipboard();
    const QString pasted = lastDataFile();
    // The pasted snapshot's bytes are kept to show later saves never touch that file.
    const QByteArray pastedBytes = folder.readBytes(QDir(folder.path()).relativeFilePath(pasted));

    // Thirty seconds later, so the edit's snapshot gets a name different from the paste's.
    now = now.addSecs(30);
    grid.editor().setCell(2, 2, QStringLiteral("李思"));
    // An edit only marks a save as pending; flush writes it at once instead of waiting for the
    // ticker.
    EXPECT_TRUE(grid.store().hasPendingSave());
    EXPECT_EQ(lastDataFile(), pasted) << "not saved at each keystroke of a burst";
    grid.store().flush();
    const QString edited = lastDataFile();
    EXPECT_NE(edited, pasted);
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(edited)),
              ansi::encode(QStringLiteral("一班\t张三\r\n二班\t李思\r\n")));

    now = now.addSecs(30);
    // Inserting at row 3 with two records appends a third whose class stays empty, hence the line
    // starting with a TAB.
    grid.editor().insertRow(3);
    grid.editor().setCell(3, 2, QStringLiteral("王五"));
    grid.store().flush();
    EXPECT_EQ(lastDataFile(), edited) << "later edits rewrite the same snapshot";
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(edited)),
              ansi::encode(QStringLiteral("一班\t张三\r\n二班\t李思\r\n\t王五\r\n")));
    // The pasted snapshot is byte for byte as it was, and only two snapshot files exist.
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(pasted)), pastedBytes);
    EXPECT_EQ(snapshotFiles(folder).size(), 2);

    // Undoing the paste is an edit too: the next start shows what is shown now.
    while (grid.editor().canUndo())
        grid.editor().undo();
    // After undoing every step, the paste included, no records remain, and this flush saves that
    // as an empty snapshot.
    grid.store().flush();
    EXPECT_EQ(model.recordCount(), 0);
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(lastDataFile())), QByteArray());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GridFixture, AnUndoBackToWhatIsSavedWritesNothing)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("一班\t张三\r\n");
    grid.pasteFromClipboard();
    grid.editor().setCell(1, 2, QStringLiteral("张叁"));
    grid.store().flush();
    const QString edited = lastDataFile();
    // Deleting the edited snapshot makes any later write show up as the file coming back.
    QFile::remove(edited);
    // Undo then redo returns the roster to what was last saved, so the flush has nothing to write.
    grid.editor().undo();
    grid.editor().redo();
    grid.store().flush();
    EXPECT_FALSE(QFile::exists(edited)) << "the roster shown is the one saved: no write";
}

TEST_F(GridFixture, AnEditIsSavedAMomentLaterWithoutBeingAsked)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("一班\t张三\r\n");
    grid.pasteFromClipboard();
    const QString pasted = lastDataFile();
    now = now.addSecs(5);
    // Two edits in a row make one burst: the ticker runs with the save delay, and nothing is
    // written until it fires.
    grid.editor().setCell(1, 2, QStringLiteral("张叁"));
    grid.editor().setCell(1, 2, QStringLiteral("张三丰"));
    ASSERT_TRUE(saveTicker.running());
    EXPECT_EQ(saveTicker.interval, RosterStore::saveDelayMs);
    EXPECT_EQ(lastDataFile(), pasted) << "nothing saved before the delay is over";
    // tick fires the ticker once: the save runs, nothing stays pending, and the ticker stops.
    ASSERT_TRUE(saveTicker.tick());
    EXPECT_FALSE(grid.store().hasPendingSave());
    EXPECT_FALSE(saveTicker.running()) << "one save for the burst";
    EXPECT_NE(lastDataFile(), pasted);
    EXPECT_EQ(folder.readBytes(QDir(folder.path()).relativeFilePath(lastDataFile())),
              ansi::encode(QStringLiteral("一班\t张三丰\r\n")));
}

TEST_F(GridFixture, ClearingKeepsTheSnapshotButNotAnEditBeforeIt)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("一班\t张三\r\n二班\t李四\r\n");
    grid.pasteFromClipboard();
    now = now.addSecs(5);
    grid.editor().setCell(1, 2, QStringLiteral("张叁"));
    dialogs.answers = {true};
    // Clearing with an edit pending leaves nothing pending and the ticker stopped.
    grid.clear();
    EXPECT_FALSE(grid.store().hasPendingSave());
    EXPECT_FALSE(saveTicker.running()) << "nothing left to save later";

    RosterModel restarted;
    PrintRange restartedRange;
    FakeTicker restartedTicker;
    RosterGrid again(restarted, settings, clipboard, dialogs, restartedRange, restartedTicker);
    // The restart reloads the recorded snapshot, and it holds the edit, so the edit made before
    // clearing was saved, not dropped.
    again.reloadLast();
    ASSERT_EQ(restarted.recordCount(), 2) << "the cleared roster comes back";
    EXPECT_EQ(restarted.cell(1, 2), QStringLiteral("张叁")) << "with the edit made before clearing";

    // Clearing is itself a step: undoing it brings back both records, the edit included.
    grid.editor().undo();
    EXPECT_EQ(model.recordCount(), 2);
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("张叁"));
}

TEST_F(GridFixture, ASaveThatFailsIsToldOnceUntilOneWorksAgain)
{
    grid.writeDefaultHeader();
    clipboard.content = QStringLiteral("一班\t张三\r\n");
    grid.pasteFromClipboard();
    const QString pasted = lastDataFile();
    // The snapshot folder is moved away and a plain file takes its name, so every save fails.
    QDir(folder.path()).rename(QStringLiteral("历史数据"), QStringLiteral("saved"));
    folder.writeBytes(QStringLiteral("历史数据"), "not a folder");

    // Three edits, each flushed at a new time, fail three times but give a single message.
    for (const char16_t* name : {u"甲", u"乙", u"丙"}) {
        now = now.addSecs(1);
        grid.editor().setCell(1, 2, QString::fromUtf16(name));
        grid.store().flush();
    }
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("名册没有保存")));
    EXPECT_EQ(lastDataFile(), pasted) << "set.ini keeps naming a snapshot that exists";

    // With the blocking file gone the next flush saves again without a further message and names a
    // new snapshot.
    QFile::remove(folder.file(QStringLiteral("历史数据")));
    grid.editor().setCell(1, 2, QStringLiteral("丁"));
    grid.store().flush();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_NE(lastDataFile(), pasted);
}
