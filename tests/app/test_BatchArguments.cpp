/*
 * Tests the command-line reading: batch options, errors and mode choice go through readCommandLine
 * with an empty environment, and the built program is run as a child process with every display
 * variable removed. The parsing tests check each option's field, the default values and that every
 * error comes as two lines. The process test checks the exit status and the output for help, for a
 * missing roster and for a template that does not exist.
 */
#include "app/CommandLine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorvel;

namespace {

// Splits on single spaces and skips empty parts, so "" gives no words and read("") sees only the
// program name.
QStringList words(const char* line) { return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts); }

// A command line as main() reads it, the program's name first.
std::expected<CommandLine, QString> read(const char* line)
{
    // An empty QProcessEnvironment keeps the machine's own variables out of every parse.
    return readCommandLine(QStringList{QStringLiteral("vorvel")} + words(line), QProcessEnvironment());
}

// The run it asks for.
std::expected<BatchArguments, QString> parseBatchArguments(const char* line)
{
    const auto commandLine = read(line);
    if (!commandLine)
        return std::unexpected(commandLine.error());
    return commandLine->batch;
}

}  // namespace

TEST(BatchArguments, PrintAndExportWithTheirOptions)
{
    const auto print = parseBatchArguments("print --roster 名册.xlsx --rows 1-120,130 --printer 证书打印机");
    ASSERT_TRUE(print) << print.error().toStdString();
    EXPECT_EQ(print->command, BatchArguments::Command::Print);
    EXPECT_EQ(print->roster, QStringLiteral("名册.xlsx"));
    EXPECT_EQ(print->rows, QStringLiteral("1-120,130"));
    EXPECT_EQ(print->printer, QStringLiteral("证书打印机"));
    EXPECT_TRUE(print->templatePath.isEmpty());

    const auto exported = parseBatchArguments("export --template=奖状.doc --roster a.csv --out pdf --merged all.pdf");
    ASSERT_TRUE(exported) << exported.error().toStdString();
    EXPECT_EQ(exported->command, BatchArguments::Command::Export);
    EXPECT_EQ(exported->templatePath, QStringLiteral("奖状.doc"));
    EXPECT_EQ(exported->outFolder, QStringLiteral("pdf"));
    EXPECT_EQ(exported->mergedPath, QStringLiteral("all.pdf"));

    const auto told =
        parseBatchArguments("export --roster a.xls --out pdf --header-row 3 --allow-missing-columns --allow-no-placeholders");
    ASSERT_TRUE(told) << told.error().toStdString();
    EXPECT_EQ(told->headerRow, 3);
    EXPECT_TRUE(told->allowMissingColumns);
    EXPECT_TRUE(told->allowNoPlaceholders);
    // With no --header-row the field stays 0, which the assertion's message calls the window's own
    // way of finding the header.
    EXPECT_EQ(print->headerRow, 0) << "found as the window finds it";
    EXPECT_FALSE(print->allowMissingColumns || print->allowNoPlaceholders);

    for (const char* help : {"--help", "help", "print --help", "-h"}) {
        const auto asked = read(help);
        ASSERT_TRUE(asked) << help;
        EXPECT_EQ(asked->mode, CommandLine::Mode::Help) << help;
        EXPECT_EQ(asked->batch.command, BatchArguments::Command::Help) << help;
    }
}

TEST(BatchArguments, WhatIsWrongIsSaidInChineseAndEnglish)
{
    const struct {
        const char* line;
        const char* english;  // part of the English line
    } cases[] = {
        {"print export --roster a.csv", "Give one command"},
        {"scan --roster a.csv", "Give one command"},
        {"print", "Missing --roster"},
        {"print --roster a.csv --colour red", "Unknown option: colour"},
        {"print --roster", "Bad command line"},
        {"print --roster a.csv --out pdf", "export only"},
        {"export --roster a.csv", "Missing --out"},
        {"export --roster a.csv --out pdf --printer p", "print only"},
        {"export --roster a.csv --out pdf --merged=", "--merged names no file"},
        {"print --roster a.csv --rows=", "--rows names no record"},
        {"print --roster a.csv --header-row 0", "--header-row takes the number"},
        {"print --roster a.csv --header-row 三", "--header-row takes the number"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseBatchArguments(c.line);
        ASSERT_FALSE(parsed) << c.line;
        const QStringList lines = parsed.error().split(u'\n');
        // Every error is exactly two lines, Chinese first and English second; the test matches
        // part of the English line and requires the two lines to differ.
        ASSERT_EQ(lines.size(), 2) << parsed.error().toStdString();
        EXPECT_TRUE(lines.back().contains(QString::fromUtf8(c.english))) << c.line << ": " << parsed.error().toStdString();
        EXPECT_NE(lines.front(), lines.back());
    }
}

TEST(BatchArguments, OnlyTheCommandsRunWithoutAWindow)
{
    EXPECT_EQ(read("print --roster a.csv")->mode, CommandLine::Mode::Batch);
    // A batch command without its required options fails in readCommandLine itself, before any
    // mode is chosen.
    EXPECT_FALSE(read("export")) << "refused before any window";
    EXPECT_EQ(read("--help")->mode, CommandLine::Mode::Help);
    EXPECT_EQ(read("")->mode, CommandLine::Mode::Window);
    EXPECT_EQ(read("--program-folder /srv/vorvel")->mode, CommandLine::Mode::Window);
}

// The program itself, started as a script would start it: no display at all.
TEST(BatchProgram, NeedsNoDisplayAndAnswersWithItsExitStatus)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM means a run that needed a display
    // would fail here.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const auto run = [&](const QStringList& arguments, QString* err) {
        QProcess program;
        program.setProcessEnvironment(environment);
        // VORVEL_PROGRAM is a macro that must expand to the program's path. --program-folder
        // points every run at the temporary folder.
        program.start(QStringLiteral(VORVEL_PROGRAM), arguments + QStringList{QStringLiteral("--program-folder"), folder.path()});
        EXPECT_TRUE(program.waitForFinished(60000));
        *err = QString::fromUtf8(program.readAllStandardError());
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        // Stdout is checked only when stderr is empty, so help text is found whichever stream it
        // is printed on.
        if (err->isEmpty())
            *err = out;
        // A crash or a kill returns -1, which no expected exit code matches.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    };
    QString said;
    EXPECT_EQ(run({QStringLiteral("--help")}, &said), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("用法")) && said.contains(QStringLiteral("Usage"))) << said.toStdString();
    // A usage error exits with 2, and help exits with 0.
    EXPECT_EQ(run({QStringLiteral("print")}, &said), 2);
    EXPECT_TRUE(said.contains(QStringLiteral("--roster"))) << said.toStdString();
    // Arguments are checked before any office is started.
    EXPECT_EQ(run({QStringLiteral("print"), QStringLiteral("--roster"), folder.path(), QStringLiteral("--template"),
                   folder.filePath(QStringLiteral("无.doc"))},
                  &said),
              2);
    EXPECT_TRUE(said.contains(QStringLiteral("模板文件不存在"))) << said.toStdString();
}
