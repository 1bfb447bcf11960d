#include "core/settings/ProgramFolder.h"

#include <gtest/gtest.h>

using vorvel::programFolder;

TEST(ProgramFolder, TheOptionInEitherSpellingThenTheVariableThenTheExecutablesFolder)
{
    qunsetenv("VORVEL_PROGRAM_FOLDER");
    const QString exe = QStringLiteral("/opt/vorvel");
    const struct {
        const char* name;
        QStringList arguments;
        const char16_t* folder;
    } cases[] = {
        {"no option", {QStringLiteral("vorvel")}, u"/opt/vorvel"},
        {"option and value", {QStringLiteral("vorvel"), QStringLiteral("--program-folder"), QStringLiteral("/srv/证书/")}, u"/srv/证书"},
        {"option=value", {QStringLiteral("vorvel"), QStringLiteral("export"), QStringLiteral("--program-folder=/srv/v")}, u"/srv/v"},
        {"option without a value", {QStringLiteral("vorvel"), QStringLiteral("--program-folder")}, u"/opt/vorvel"},
        {"a longer option is another option", {QStringLiteral("vorvel"), QStringLiteral("--program-folders=/x")}, u"/opt/vorvel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programFolder(c.arguments, exe), QString::fromUtf16(c.folder)) << c.name;

    qputenv("VORVEL_PROGRAM_FOLDER", "/var/lib/vorvel");
    EXPECT_EQ(programFolder({QStringLiteral("vorvel")}, exe), QStringLiteral("/var/lib/vorvel"));
    EXPECT_EQ(programFolder({QStringLiteral("vorvel"), QStringLiteral("--program-folder=/srv/v")}, exe),
              QStringLiteral("/srv/v"))
        << "the option wins over the variable";
    qunsetenv("VORVEL_PROGRAM_FOLDER");
}
