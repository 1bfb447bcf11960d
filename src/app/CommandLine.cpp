/*
 * Reads the program's whole command line against one table of options, which also records where
 * each option may stand. The window, print and export each have a place, held as bit flags.
 * readCommandLine builds the Qt parser from the table and parses. It then picks a mode: version
 * beats help, help beats everything else, and no command means the window. For print or export,
 * readRun checks the options against the command and fills BatchArguments. Errors are returned as
 * text in Chinese and English.
 */
#include "CommandLine.h"

#include "core/settings/ProgramFolder.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace vorvel {

namespace {

// Where an option may stand.
enum Use : unsigned {
    // Bit flags, so one option can be allowed in several places; inRun and anywhere are their
    // unions.
    inWindow = 1,
    inPrint = 2,
    inExport = 4,
    inRun = inPrint | inExport,
    anywhere = inWindow | inRun,
};

// One option: its names, the first of which is used to look it up, and a mask of Use bits.
struct Row {
    QStringList names;
    // A row with a value name takes a value; one without is a switch.
    QString valueName;  // none: a switch
    unsigned use;
    // The variable that stands in for an option not given (or given empty).
    QString environment = {};
    // What is said of the option given to the other command; none: it is
    // unknown there.
    QString misplacedChinese = {};
    QString misplacedEnglish = {};

    QCommandLineOption option() const
    {
        return valueName.isEmpty() ? QCommandLineOption(names) : QCommandLineOption(names, {}, valueName);
    }
};

const QString kPrint = QStringLiteral("print");
const QString kExport = QStringLiteral("export");
const QString kHelp = QStringLiteral("help");

// Every option of the program, for the window and both commands.
const QList<Row>& table()
{
    // Built once, on the first call.
    static const QList<Row> rows = [] {
        const QString exportOnlyChinese = QStringLiteral("--out 和 --merged 只用于 export");
        const QString exportOnlyEnglish = QStringLiteral("--out and --merged are for export only");
        QList<Row> all = {
            {{QStringLiteral("program-folder")}, QStringLiteral("folder"), anywhere, QStringLiteral("VORVEL_PROGRAM_FOLDER")},
            {{QStringLiteral("h"), QStringLiteral("help")}, {}, anywhere},
            {{QStringLiteral("V"), QStringLiteral("version")}, {}, anywhere},
            {{QStringLiteral("roster")}, QStringLiteral("file"), inRun},
            {{QStringLiteral("template")}, QStringLiteral("file"), inRun},
            {{QStringLiteral("rows")}, QStringLiteral("list"), inRun},
            {{QStringLiteral("printer")},
             QStringLiteral("name"),
             inPrint,
             {},
             QStringLiteral("--printer 只用于 print：导出PDF不用打印机"),
             QStringLiteral("--printer is for print only: export needs no printer")},
            {{QStringLiteral("out")}, QStringLiteral("folder"), inExport, {}, exportOnlyChinese, exportOnlyEnglish},
            {{QStringLiteral("merged")}, QStringLiteral("file"), inExport, {}, exportOnlyChinese, exportOnlyEnglish},
            {{QStringLiteral("header-row")}, QStringLiteral("row"), inRun},
            {{QStringLiteral("allow-missing-columns")}, {}, inRun},
            {{QStringLiteral("allow-no-placeholders")}, {}, inRun},
        };
        // Qt's own options, which QApplication takes out of the window's
        // arguments (-platform offscreen, -style fusion, ...).
        for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
                                 "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger"})
            all.append({{QString::fromLatin1(name)}, QStringLiteral("value"), inWindow});
        // These two of Qt's options take no value.
        for (const char* name : {"reverse", "widgetcount"})
            all.append({{QString::fromLatin1(name)}, {}, inWindow});
        return all;
    }();
    return rows;
}

// Matches any of an option's names. It is called only with names the table holds; any other name
// reaches Q_UNREACHABLE.
const Row& row(const QString& name)
{
    for (const Row& candidate : table())
        if (candidate.names.contains(name))
            return candidate;
    Q_UNREACHABLE();
}

// Both languages, on two lines, as the error of the expected result.
std::unexpected<QString> wrong(const QString& chinese, const QString& english)
{
    return std::unexpected(chinese + u'\n' + english);
}

std::unexpected<QString> unknown(const QStringList& names)
{
    return wrong(QStringLiteral("未知的选项：%1").arg(names.join(u' ')),
                 QStringLiteral("Unknown option: %1").arg(names.join(u' ')));
}

std::unexpected<QString> noCommand()
{
    return wrong(QStringLiteral("请给出一个命令：print 或 export（vorvel --help 显示用法）"),
                 QStringLiteral("Give one command: print or export (vorvel --help shows how)"));
}

// The options given that have no place in `use`.
QList<const Row*> givenOutside(const QCommandLineParser& parser, unsigned use)
{
    QList<const Row*> given;
    // An option is outside when its mask shares no bit with `use`. Example: --printer (inPrint, 2)
    // in an export (inExport, 4): 2 & 4 is 0, so it is outside.
    for (const Row& candidate : table())
        if ((candidate.use & use) == 0 && parser.isSet(candidate.names.front()))
            given.append(&candidate);
    return given;
}

// The option's value, else its variable's.
QString valueOrEnvironment(const QCommandLineParser& parser, const Row& option, const QProcessEnvironment& environment)
{
    // An empty value counts as not given, so the variable is used instead.
    const QString given = parser.value(option.names.front());
    return given.isEmpty() ? environment.value(option.environment) : given;
}

std::expected<BatchArguments, QString> readRun(const QCommandLineParser& parser, BatchArguments::Command command)
{
    const QList<const Row*> outside = givenOutside(parser, command == BatchArguments::Command::Print ? inPrint : inExport);
    // Qt's options are the window's; in a run they are as unknown as any other.
    QStringList windowOnly;
    // Only options with no misplacement text are collected here: these are Qt's window options.
    for (const Row* option : outside)
        if (option->misplacedChinese.isEmpty())
            windowOnly.append(option->names.front());
    // Unknown options are reported before any other problem.
    if (!windowOnly.isEmpty())
        return unknown(windowOnly);

    BatchArguments parsed;
    parsed.command = command;
    parsed.roster = parser.value(QStringLiteral("roster"));
    parsed.templatePath = parser.value(QStringLiteral("template"));
    parsed.rows = parser.value(QStringLiteral("rows"));
    parsed.printer = parser.value(QStringLiteral("printer"));
    parsed.outFolder = parser.value(QStringLiteral("out"));
    parsed.mergedPath = parser.value(QStringLiteral("merged"));
    parsed.allowMissingColumns = parser.isSet(QStringLiteral("allow-missing-columns"));
    parsed.allowNoPlaceholders = parser.isSet(QStringLiteral("allow-no-placeholders"));
    // Must be a whole number of 1 or more: "0" and "x" are both refused. Left unset, headerRow
    // stays 0.
    if (parser.isSet(QStringLiteral("header-row"))) {
        bool number = false;
        parsed.headerRow = parser.value(QStringLiteral("header-row")).toInt(&number);
        if (!number || parsed.headerRow < 1)
            return wrong(QStringLiteral("--header-row 后面应是列名所在的行号，如 3"),
                         QStringLiteral("--header-row takes the number of the row of column names, e.g. 3"));
    }

    if (parsed.roster.isEmpty())
        return wrong(QStringLiteral("缺少 --roster 名册文件"), QStringLiteral("Missing --roster FILE"));
    // Rows given but blank, such as "  ", are refused rather than read as every record.
    if (parser.isSet(QStringLiteral("rows")) && parsed.rows.trimmed().isEmpty())
        return wrong(QStringLiteral("--rows 后面没有记录号"), QStringLiteral("--rows names no record"));
    // Misplaced options are reported only after the required ones are present, and only the first
    // is named.
    if (!outside.isEmpty())
        return wrong(outside.front()->misplacedChinese, outside.front()->misplacedEnglish);
    if (command == BatchArguments::Command::Export) {
        if (parsed.outFolder.isEmpty())
            return wrong(QStringLiteral("缺少 --out 文件夹：PDF文件保存在那里"),
                         QStringLiteral("Missing --out DIR: the folder the PDF files go to"));
        // --merged given with no file name; left out entirely, it means no merged PDF.
        if (parser.isSet(QStringLiteral("merged")) && parsed.mergedPath.isEmpty())
            return wrong(QStringLiteral("--merged 后面没有文件名"), QStringLiteral("--merged names no file"));
    }
    return parsed;
}

}  // namespace

std::expected<CommandLine, QString> readCommandLine(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QCommandLineParser parser;
    // Qt's own options are spelt with one dash: -platform offscreen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Row& option : table())
        parser.addOption(option.option());
    parser.addPositionalArgument(QStringLiteral("command"), {});
    if (!parser.parse(arguments)) {
        // Unknown options are named; any other parse error passes on Qt's own text.
        if (const QStringList names = parser.unknownOptionNames(); !names.isEmpty())
            return unknown(names);
        return wrong(QStringLiteral("命令行有误：%1").arg(parser.errorText()),
                     QStringLiteral("Bad command line: %1").arg(parser.errorText()));
    }

    CommandLine line;
    line.programFolder = valueOrEnvironment(parser, row(QStringLiteral("program-folder")), environment);
    line.platformChosen = parser.isSet(QStringLiteral("platform"));
    const QStringList commands = parser.positionalArguments();
    // Version and help are checked before the positional arguments. So "--version print" and
    // "--help foo" both succeed, and "help" counts only when it is the sole positional argument.
    if (parser.isSet(QStringLiteral("version"))) {
        line.mode = CommandLine::Mode::Version;
    } else if (parser.isSet(QStringLiteral("help")) || commands == QStringList{kHelp}) {
        line.mode = CommandLine::Mode::Help;
    } else if (commands.isEmpty()) {
        // An option of a run, but no command to run.
        if (!givenOutside(parser, inWindow).isEmpty())
            return noCommand();
        line.mode = CommandLine::Mode::Window;
    } else if (commands.size() != 1 || (commands.front() != kPrint && commands.front() != kExport)) {
        return noCommand();
    } else {
        const auto run =
            readRun(parser, commands.front() == kPrint ? BatchArguments::Command::Print : BatchArguments::Command::Export);
        if (!run)
            return std::unexpected(run.error());
        line.mode = CommandLine::Mode::Batch;
        line.batch = *run;
    }
    return line;
}

QString chosenProgramFolder(const CommandLine& commandLine)
{
    // The chosen folder, if any, else the one programFolder finds from the executable's folder.
    return programFolder(commandLine.programFolder, QCoreApplication::applicationDirPath());
}

}  // namespace vorvel
