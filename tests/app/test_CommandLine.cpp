// The one table of the program's options: the window's and the commands',
// the program folder from the option or the environment, --version, and
// what is refused.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace vorvel;

namespace {

using Mode = CommandLine::Mode;

// The program name comes first, then the line split on spaces with empty pieces dropped; an empty
// line gives only the program name.
QStringList words(const char* line)
{
    return QStringList{QStringLiteral("vorvel")} + QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// A null pointer leaves the variable unset, while "" sets it to an empty value; the last case of
// the first test needs the difference.
QProcessEnvironment withFolderVariable(const char* folder)
{
    QProcessEnvironment environment;
    if (folder)
        environment.insert(QStringLiteral("VORVEL_PROGRAM_FOLDER"), QString::fromUtf8(folder));
    return environment;
}

}  // namespace

// The option in either form beats the variable. An empty "--program-folder=" falls back to the
// variable, and an empty folder means the program picks one itself.
TEST(CommandLine, TheProgramFolderIsTheOptionsInEitherSpellingElseTheVariables)
{
    const struct {
        const char* line;
        const char* variable;  // VORVEL_PROGRAM_FOLDER; nullptr: not set
        Mode mode;
        const char* folder;  // "": found by the program
    } cases[] = {
        {"", nullptr, Mode::Window, ""},
        {"--program-folder /srv/证书", nullptr, Mode::Window, "/srv/证书"},
        {"--program-folder=/srv/证书", nullptr, Mode::Window, "/srv/证书"},
        {"print --roster a.csv --program-folder /srv/v", nullptr, Mode::Batch, "/srv/v"},
        {"export --program-folder=/srv/v --roster a.csv --out pdf", nullptr, Mode::Batch, "/srv/v"},
        // Its value is the option's, not the command's, wherever it stands.
        {"--program-folder print export --roster a.csv --out pdf", nullptr, Mode::Batch, "print"},
        {"--program-folder /srv/v print --roster a.csv", nullptr, Mode::Batch, "/srv/v"},
        {"--help --program-folder=/srv/v", nullptr, Mode::Help, "/srv/v"},
        {"", "/var/lib/vorvel", Mode::Window, "/var/lib/vorvel"},
        {"print --roster a.csv", "/var/lib/vorvel", Mode::Batch, "/var/lib/vorvel"},
        {"help", "/var/lib/vorvel", Mode::Help, "/var/lib/vorvel"},
        {"--program-folder /srv/v", "/var/lib/vorvel", Mode::Window, "/srv/v"},
        {"export --roster a.csv --out pdf --program-folder=/srv/v", "/var/lib/vorvel", Mode::Batch, "/srv/v"},
        {"--program-folder=", "/var/lib/vorvel", Mode::Window, "/var/lib/vorvel"},
        {"", "", Mode::Window, ""},
    };
    // SCOPED_TRACE names both the line and the variable, since the same line is tried under
    // different variables.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / VORVEL_PROGRAM_FOLDER=" + (c.variable ? c.variable : "(unset)"));
        const auto read = readCommandLine(words(c.line), withFolderVariable(c.variable));
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(read->mode, c.mode);
        EXPECT_EQ(read->programFolder, QString::fromUtf8(c.folder));
    }
}

// -platform and --platform count as choosing a platform, while -style and -reverse are accepted
// for the window without choosing one. --version wins over a command wherever it stands, and the
// folder is still read alongside it.
TEST(CommandLine, TheWindowTakesQtsOwnOptionsAndTheVersionIsAskedAnywhere)
{
    const struct {
        const char* line;
        Mode mode;
        bool platformChosen;
        const char* folder;
    } cases[] = {
        {"-platform offscreen", Mode::Window, true, ""},
        {"--platform offscreen --program-folder /srv/v", Mode::Window, true, "/srv/v"},
        {"-style fusion -reverse", Mode::Window, false, ""},
        {"--version", Mode::Version, false, ""},
        {"-V", Mode::Version, false, ""},
        {"--program-folder /srv/v --version", Mode::Version, false, "/srv/v"},
        {"print --roster a.csv --version", Mode::Version, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto read = readCommandLine(words(c.line), {});
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(read->mode, c.mode);
        EXPECT_EQ(read->platformChosen, c.platformChosen);
        EXPECT_EQ(read->programFolder, QString::fromUtf8(c.folder));
    }
}

// Every refusal is exactly two lines: Chinese first and English second. The variable is set, so a
// missing option value is refused even though a folder is known from the environment.
TEST(CommandLine, WhatHasNoPlaceIsRefusedInChineseAndEnglish)
{
    const struct {
        const char* line;
        const char* chinese;  // part of the first line
        const char* english;  // part of the second
    } cases[] = {
        {"--colour red", "未知的选项：colour", "Unknown option: colour"},
        {"print --roster a.csv --colour", "未知的选项：colour", "Unknown option: colour"},
        {"--program-folders=/x", "未知的选项：program-folders", "Unknown option: program-folders"},
        {"--program-folder", "命令行有误", "Bad command line"},
        {"print --roster a.csv --program-folder", "命令行有误", "Bad command line"},
        // Qt's options are the window's only.
        {"print --roster a.csv -platform offscreen", "未知的选项：platform", "Unknown option: platform"},
        // A command's options, or a word, without a command.
        {"--roster a.csv", "请给出一个命令", "Give one command"},
        {"--out pdf --program-folder /srv/v", "请给出一个命令", "Give one command"},
        {"名册.xlsx", "请给出一个命令", "Give one command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto read = readCommandLine(words(c.line), withFolderVariable("/var/lib/vorvel"));
        ASSERT_FALSE(read);
        const QStringList lines = read.error().split(u'\n');
        // More or fewer than two lines fails here, before the words are checked.
        ASSERT_EQ(lines.size(), 2) << read.error().toStdString();
        EXPECT_TRUE(lines.front().contains(QString::fromUtf8(c.chinese))) << read.error().toStdString();
        EXPECT_TRUE(lines.back().contains(QString::fromUtf8(c.english))) << read.error().toStdString();
    }
}
