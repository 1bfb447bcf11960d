// The template in use and the printer bound to it: start-up, picks, choosing,
// editing, and a run without a window.
#include "TemplateBindingTest.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeShell.h"
#include "core/settings/AnsiText.h"
#include "core/word/TemplateBinding.h"
#include "core/word/TemplateKey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

namespace {

// The set.ini section holding one printer per template, keyed by templateKey of the template path.
const QString kBindings = QStringLiteral("模板所用打印机");
const QString kPathA = QStringLiteral("/home/老师/模板/三好学生.doc");
const QString kPathB = QStringLiteral("D:\\奖状\\优秀班干部.doc");

// One key=value line of a set.ini section, in its on-disk spelling.
struct Entry {
    QString key;
    QString value;
};

// The entries of one section of set.ini as they stand on disk.
QList<Entry> entriesOf(const QByteArray& file, const QString& section)
{
    QList<Entry> entries;
    bool inSection = false;
    // Decodes with ansi and splits on CRLF. A header line switches inSection on only for an exact
    // match. A line is split at its first '=', so lines with no key are skipped.
    for (const QString& line : ansi::decode(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(u'[')) {
            inSection = line == u'[' + section + u']';
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0)
            entries.append({line.left(eq), line.mid(eq + 1)});
    }
    return entries;
}

// Names must match exactly: a case difference, a printer that is gone, or a binding for another
// path all give -1. A binding for the empty path works when no template is set.
TEST_F(TemplateBindingTest, StartUpSelectsTheBoundPrinterOnlyWhenItMatchesExactly)
{
    struct Case {
        const char* name;
        QString file;  // set.ini; empty: no file at all
        QString path;
        int selected;
    };
    const Case cases[] = {
        {"no set.ini", QString(), QString(), -1},
        {"bound printer installed", QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA) + bindingLine(kPathA, kSecond), kPathA,
         1},
        {"Chinese printer name", QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathB) + bindingLine(kPathB, kCert), kPathB, 0},
        {"letter case differs",
         QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA) + bindingLine(kPathA, QStringLiteral("VORVEL-PDF-2")), kPathA, -1},
        {"printer gone", QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA) + bindingLine(kPathA, QStringLiteral("旧打印机")),
         kPathA, -1},
        {"binding of another path", QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA) + bindingLine(kPathB, kSecond), kPathA,
         -1},
        {"no template, empty path bound", bindingLine(QString(), kSecond), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without set.ini; an empty file field means none is written at all.
        QFile::remove(folder.file(QStringLiteral("set.ini")));
        if (!c.file.isEmpty())
            writeSettings(c.file);
        const QByteArray before = settingsBytes();
        QStringList listed;
        // Single-shot, so this case's lambda takes only the first printerListChanged emission.
        QObject::connect(
            &binding, &TemplateBinding::printerListChanged, &binding, [&listed](const QStringList& names) { listed = names; },
            Qt::SingleShotConnection);
        shownSelections.clear();

        startUp();

        EXPECT_EQ(binding.startupDefaultPrinter(), kOffice);
        EXPECT_EQ(binding.templatePath(), c.path);
        // Start-up emits the template path even when it is empty, so last() has a value in every
        // case.
        EXPECT_EQ(shownPaths.last(), c.path);
        EXPECT_EQ(binding.hasTemplate(), !c.path.isEmpty());
        EXPECT_EQ(listed, printers.installed);
        EXPECT_EQ(binding.selectedPrinter(), c.selected);
        EXPECT_EQ(shownSelections.last(), c.selected) << "the drop-down must show the same selection";
        EXPECT_EQ(settingsBytes(), before) << "start-up writes nothing";
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_TRUE(printers.switches.isEmpty());
    }
}

// Two picks overwrite the one key for kPathA with the last printer, kOffice at index 2. Index -1
// and index 3, past the three installed printers, write nothing and keep the selection.
TEST_F(TemplateBindingTest, PickingWritesOneKeyPerTemplateAndOverwritesIt)
{
    writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA));
    startUp();

    binding.rememberPrinter(0);
    binding.rememberPrinter(2);
    EXPECT_EQ(binding.selectedPrinter(), 2);
    const QList<Entry> entries = entriesOf(settingsBytes(), kBindings);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(entries[0].key).hasMatch())
        << entries[0].key.toStdString();
    EXPECT_EQ(entries[0].key, templateKey(kPathA));
    EXPECT_EQ(entries[0].value, kOffice);
    EXPECT_EQ(settings.read(QStringLiteral("模板"), QStringLiteral("路径")), kPathA);

    binding.rememberPrinter(-1);
    binding.rememberPrinter(3);
    EXPECT_EQ(entriesOf(settingsBytes(), kBindings).size(), 1) << "no item picked, nothing written";
    EXPECT_EQ(binding.selectedPrinter(), 2);
}

// The key is the digest constant for an empty path. A second binding over the same settings
// selects index 1 from loadTemplateBinding alone.
TEST_F(TemplateBindingTest, PickWithoutTemplateBindsTheEmptyPath)
{
    startUp();
    binding.rememberPrinter(1);
    const QList<Entry> entries = entriesOf(settingsBytes(), kBindings);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].key, QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(entries[0].value, kSecond);

    TemplateBinding again(settings, printers, dialogs, shell);
    again.loadTemplateBinding();
    EXPECT_EQ(again.selectedPrinter(), 1);
}

// A is bound to index 1, and choosing B keeps 1 because B has no entry yet. Picking 0 binds B, so
// switching between A and B then gives 1 and 0.
TEST_F(TemplateBindingTest, ChoosingTemplatesReselectsTheirPrintersOrKeepsTheSelection)
{
    writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA));
    startUp();
    binding.rememberPrinter(1);  // A on vorvel-pdf-2

    // Queued answers for the fake file dialog; with none queued, the dialog counts as cancelled.
    dialogs.fileAnswers = {kPathB};
    ASSERT_TRUE(binding.chooseTemplate());
    EXPECT_EQ(binding.templatePath(), kPathB);
    EXPECT_EQ(shownPaths.last(), kPathB);
    EXPECT_EQ(settings.read(QStringLiteral("模板"), QStringLiteral("路径")), kPathB);
    EXPECT_EQ(binding.selectedPrinter(), 1) << "B was never bound: A's printer stays";
    EXPECT_EQ(entriesOf(settingsBytes(), kBindings).size(), 1) << "no entry for B until the operator picks";

    binding.rememberPrinter(0);  // B on 证书打印机
    dialogs.fileAnswers = {kPathA};
    ASSERT_TRUE(binding.chooseTemplate());
    EXPECT_EQ(binding.selectedPrinter(), 1);
    EXPECT_EQ(shownSelections.last(), 1);
    dialogs.fileAnswers = {kPathB};
    ASSERT_TRUE(binding.chooseTemplate());
    EXPECT_EQ(binding.selectedPrinter(), 0);

    // A's printer was removed since: the selection stays as it was.
    writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathB) + bindingLine(kPathA, QStringLiteral("旧打印机")));
    dialogs.fileAnswers = {kPathA};
    ASSERT_TRUE(binding.chooseTemplate());
    EXPECT_EQ(binding.selectedPrinter(), 0);
    EXPECT_EQ(binding.jobPrinter(), kCert);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// No queued answer means a cancelled dialog: it returns false, emits nothing and writes nothing.
TEST_F(TemplateBindingTest, CancelledDialogChangesNothing)
{
    writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA) + bindingLine(kPathA, kSecond));
    startUp();
    const QByteArray before = settingsBytes();
    shownPaths.clear();
    shownSelections.clear();

    EXPECT_FALSE(binding.chooseTemplate());
    EXPECT_EQ(binding.templatePath(), kPathA);
    EXPECT_EQ(binding.selectedPrinter(), 1);
    EXPECT_TRUE(shownPaths.isEmpty());
    EXPECT_TRUE(shownSelections.isEmpty());
    EXPECT_EQ(settingsBytes(), before);
}

// The start folder is the path up to and including its last slash or backslash, whichever comes
// last. A bare file name or an empty path gives no start folder.
TEST_F(TemplateBindingTest, DialogAsksForAWordDocumentStartingInTheTemplatesFolder)
{
    struct Case {
        QString path;
        QString folder;
    };
    const Case cases[] = {
        {kPathA, QStringLiteral("/home/老师/模板/")},
        {kPathB, QStringLiteral("D:\\奖状\\")},
        {QStringLiteral("C:/奖状\\旧/a.doc"), QStringLiteral("C:/奖状\\旧/")},
        {QStringLiteral("三好学生.doc"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(c.path));
        // The binding shows the path just written, so the dialog starts from it.
        binding.showTemplatePath();
        dialogs.fileRequests.clear();
        binding.chooseTemplate();
        ASSERT_EQ(dialogs.fileRequests.size(), 1);
        const FakeDialogs::FileRequest& request = dialogs.fileRequests.first();
        EXPECT_EQ(request.title, QStringLiteral("请选择word模板文件"));
        ASSERT_EQ(request.filters.size(), 2);
        EXPECT_EQ(request.filters[0].description, QStringLiteral("Word 文档"));
        EXPECT_EQ(request.filters[0].patterns, QStringList({QStringLiteral("*.doc"), QStringLiteral("*.docx")}));
        EXPECT_EQ(request.filters[1].description, QStringLiteral("OpenDocument 文本"));
        EXPECT_EQ(request.filters[1].patterns, QStringList{QStringLiteral("*.odt")});
        EXPECT_EQ(request.startFolder, c.folder) << c.path.toStdString();
    }
}

TEST_F(TemplateBindingTest, FailedWriteIsToldOncePerOperation)
{
    startUp();
    // A directory named set.ini makes every write fail whatever the file permissions.
    QDir(folder.path()).mkdir(QStringLiteral("set.ini"));  // unwritable even for root

    // Each operation that fails to write shows writeFailedMessage once, yet the selection or
    // template is still taken in memory.
    binding.rememberPrinter(1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], settings.writeFailedMessage());
    EXPECT_EQ(binding.selectedPrinter(), 1);

    dialogs.fileAnswers = {kPathA};
    ASSERT_TRUE(binding.chooseTemplate());
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(binding.templatePath(), kPathA) << "the running program keeps the new template";
}

// OrderedShell records the message count when the document is handed over. A count of 1 there
// proves the warning came first.
TEST_F(TemplateBindingTest, EditTemplateWarnsThenOpensWithoutWaiting)
{
    // The warning must be up before the document is handed over.
    struct OrderedShell : FakeShell {
        FakeDialogs* dialogs = nullptr;
        qsizetype messagesBefore = -1;
        bool openDocument(const QString& path) override
        {
            messagesBefore = dialogs->messages.size();
            return FakeShell::openDocument(path);
        }
    } ordered;
    ordered.dialogs = &dialogs;
    const QString warning = QStringLiteral("修改好模板后，请保存并关闭WORD，否则打印会错乱！");
    TemplateBinding edited(settings, printers, dialogs, ordered);

    edited.editTemplate();
    EXPECT_EQ(dialogs.messages, QStringList{warning});
    EXPECT_TRUE(ordered.opened.isEmpty()) << "no template: nothing to open";

    writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathB));
    edited.showTemplatePath();
    dialogs.messages.clear();
    edited.editTemplate();
    EXPECT_EQ(ordered.opened, QStringList{kPathB});
    EXPECT_EQ(ordered.messagesBefore, 1);
    EXPECT_EQ(dialogs.messages, QStringList{warning});

    // With the shell refusing, a third message naming the template follows the warning.
    ordered.accept = false;
    edited.editTemplate();
    ASSERT_EQ(dialogs.messages.size(), 3);
    EXPECT_TRUE(dialogs.messages[2].contains(kPathB)) << "a refused request is told";
}

}  // namespace

// useTemplate and usePrinter change only the in-memory choice. useTemplate takes the template's
// bound printer, and usePrinter rejects a name that differs from an installed one only in case.
// set.ini stays byte for byte the same.
TEST_F(TemplateBindingTest, ARunWithoutAWindowChoosesTemplateAndPrinterWithoutStoringThem)
{
    // The binding section holds two keys: kPathA bound to kSecond and kPathB bound to kCert.
    writeSettings(QStringLiteral("[模板]\r\n路径=%1\r\n").arg(kPathA) + bindingLine(kPathA, kSecond) +
                  QStringLiteral("%1=%2\r\n").arg(templateKey(kPathB), kCert));
    startUp();
    const QByteArray before = settingsBytes();
    binding.useTemplate(kPathB);
    EXPECT_EQ(binding.templatePath(), kPathB);
    EXPECT_EQ(binding.jobPrinter(), kCert) << "the template's own printer";
    EXPECT_TRUE(binding.usePrinter(kOffice));
    EXPECT_EQ(binding.jobPrinter(), kOffice);
    EXPECT_FALSE(binding.usePrinter(QStringLiteral("vorvel-PDF-2"))) << "names compare exactly";
    EXPECT_EQ(binding.jobPrinter(), kOffice);
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
