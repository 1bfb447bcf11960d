/*
 * Recognises and parses the headless command line, in which a run prints or exports without a
 * window. isBatchCommandLine looks only at the word after the program name to decide whether this
 * path applies at all. parseBatchArguments then turns the arguments into a BatchArguments, or into
 * one error message that holds a Chinese line and an English line. batchHelp gives the usage text
 * in both languages; the parser's own option descriptions are left empty.
 */
#include "BatchArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace vorvel {

namespace {

// Every error carries both languages, so a caller can show the message as it is without choosing
// one.
std::unexpected<QString> wrong(const QString& chinese, const QString& english)
{
    return std::unexpected(chinese + u'\n' + english);
}

const QString kPrint = QStringLiteral("print");
const QString kExport = QStringLiteral("export");
const QString kHelp = QStringLiteral("help");

}  // namespace

// Only the word right after the program name counts: `vorvel print --roster a.xlsx` is batch,
// while `vorvel --roster a.xlsx print` gives first == "--roster" and is not.
bool isBatchCommandLine(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    const QString first = arguments.at(1);
    return first == kPrint || first == kExport || first == kHelp || first == QStringLiteral("--help")
        || first == QStringLiteral("-h");
}

std::expected<BatchArguments, QString> parseBatchArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // The options have long names only, and they carry an empty description because the usage text
    // comes from batchHelp.
    const QCommandLineOption roster(QStringLiteral("roster"), {}, QStringLiteral("file"));
    const QCommandLineOption templateFile(QStringLiteral("template"), {}, QStringLiteral("file"));
    const QCommandLineOption rows(QStringLiteral("rows"), {}, QStringLiteral("list"));
    const QCommandLineOption printer(QStringLiteral("printer"), {}, QStringLiteral("name"));
    const QCommandLineOption out(QStringLiteral("out"), {}, QStringLiteral("folder"));
    const QCommandLineOption merged(QStringLiteral("merged"), {}, QStringLiteral("file"));
    const QCommandLineOption programFolder(QStringLiteral("program-folder"), {}, QStringLiteral("folder"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    parser.addOptions({roster, templateFile, rows, printer, out, merged, programFolder, help});
    const QCommandLineOption headerRow(QStringLiteral("header-row"), {}, QStringLiteral("row"));
    const QCommandLineOption allowMissingColumns(QStringLiteral("allow-missing-columns"), {});
    const QCommandLineOption allowNoPlaceholders(QStringLiteral("allow-no-placeholders"), {});
    parser.addOptions({headerRow, allowMissingColumns, allowNoPlaceholders});
    // The parser does not limit the command word; the checks below accept only print, export or
    // help.
    parser.addPositionalArgument(QStringLiteral("command"), {});

    // The parser wants the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("vorvel")} + arguments)) {
        // An unknown option is named as typed. Any other parse failure, such as a value-taking
        // option given last with no value, falls back to the parser's own errorText.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return wrong(QStringLiteral("未知的选项：%1").arg(unknown.join(u' ')),
                         QStringLiteral("Unknown option: %1").arg(unknown.join(u' ')));
        return wrong(QStringLiteral("命令行有误：%1").arg(parser.errorText()),
                     QStringLiteral("Bad command line: %1").arg(parser.errorText()));
    }
    BatchArguments parsed;
    const QStringList commands = parser.positionalArguments();
    // Help comes before every other check, so `vorvel print --help` returns an unfilled
    // BatchArguments without asking for --roster.
    if (parser.isSet(help) || commands == QStringList{kHelp})
        return parsed;
    // No command, two commands, or a word other than print or export all fail here. A lone help
    // was already handled above.
    if (commands.size() != 1 || (commands.front() != kPrint && commands.front() != kExport))
        return wrong(QStringLiteral("请给出一个命令：print 或 export（vorvel --help 显示用法）"),
                     QStringLiteral("Give one command: print or export (vorvel --help shows how)"));
    parsed.command = commands.front() == kPrint ? BatchArguments::Command::Print : BatchArguments::Command::Export;
    parsed.roster = parser.value(roster);
    parsed.templatePath = parser.value(templateFile);
    parsed.rows = parser.value(rows);
    parsed.printer = parser.value(printer);
    parsed.outFolder = parser.value(out);
    parsed.mergedPath = parser.value(merged);
    parsed.allowMissingColumns = parser.isSet(allowMissingColumns);
    parsed.allowNoPlaceholders = parser.isSet(allowNoPlaceholders);
    // --header-row is checked only when given. "3" gives 3, while "0", "-2" and "x" fail, because
    // toInt clears `number` for text that is not a number.
    if (parser.isSet(headerRow)) {
        bool number = false;
        parsed.headerRow = parser.value(headerRow).toInt(&number);
        if (!number || parsed.headerRow < 1)
            return wrong(QStringLiteral("--header-row 后面应是列名所在的行号，如 3"),
                         QStringLiteral("--header-row takes the number of the row of column names, e.g. 3"));
    }

    // The checks run in this order and return at the first failure, so only one problem is
    // reported at a time.
    if (parsed.roster.isEmpty())
        return wrong(QStringLiteral("缺少 --roster 名册文件"), QStringLiteral("Missing --roster FILE"));
    // `--rows " "` is refused. Leaving --rows out keeps it empty, which the help text reads as
    // every record.
    if (parser.isSet(rows) && parsed.rows.trimmed().isEmpty())
        return wrong(QStringLiteral("--rows 后面没有记录号"), QStringLiteral("--rows names no record"));
    if (parsed.command == BatchArguments::Command::Print) {
        // Options that belong to the other command are refused rather than ignored.
        if (parser.isSet(out) || parser.isSet(merged))
            return wrong(QStringLiteral("--out 和 --merged 只用于 export"),
                         QStringLiteral("--out and --merged are for export only"));
    } else {
        if (parser.isSet(printer))
            return wrong(QStringLiteral("--printer 只用于 print：导出PDF不用打印机"),
                         QStringLiteral("--printer is for print only: export needs no printer"));
        if (parsed.outFolder.isEmpty())
            return wrong(QStringLiteral("缺少 --out 文件夹：PDF文件保存在那里"),
                         QStringLiteral("Missing --out DIR: the folder the PDF files go to"));
        // `--merged ""` sets the option but gives no file name. Leaving --merged out is allowed
        // and only means no joined PDF.
        if (parser.isSet(merged) && parsed.mergedPath.isEmpty())
            return wrong(QStringLiteral("--merged 后面没有文件名"), QStringLiteral("--merged names no file"));
    }
    return parsed;
}

QString batchHelp()
{
    // The Chinese and English halves say the same thing, including the exit statuses 0, 1 and 2
    // that the run is to return.
    return QStringLiteral(
        "用法：\n"
        "  vorvel print  --roster 名册.xlsx [--template 奖状.doc] [--rows 1-120,130] [--printer 打印机]\n"
        "  vorvel export --roster 名册.xlsx [--template 奖状.doc] [--rows 1-120,130] --out 文件夹 [--merged 全部.pdf]\n"
        "\n"
        "不开窗口，也不需要显示器：按名册为每条记录填写一份模板副本（保存在打印记录文件夹），\n"
        "然后打印（print）或导出为PDF（export）。与窗口中的打印指定用同一套程序。\n"
        "\n"
        "  --roster 文件    名册：.xls、.xlsx、.ods 或 .csv，第一个工作表\n"
        "  --template 文件  Word 模板；不给时用程序文件夹中 set.ini 的模板\n"
        "  --rows 列表      要处理的记录号，如 1-120,130；不给时处理全部记录\n"
        "  --printer 名称   打印机；不给时用 set.ini 中为该模板记住的打印机\n"
        "  --out 文件夹     PDF 保存位置，每条记录一个文件，文件名与模板副本相同\n"
        "  --merged 文件    另外把全部PDF按记录顺序合并成这一个文件\n"
        "  --program-folder 文件夹  set.ini 所在的程序文件夹\n"
        "  --header-row 行号  名册中列名所在的行；不给时像窗口一样找出列名行（跳过标题和说明），并说出是哪一行\n"
        "  --allow-missing-columns  模板中有名册没有对应列的占位符时仍然运行（这些占位符原样印出）\n"
        "  --allow-no-placeholders  模板中没有任何占位符时仍然运行（每张证书都相同）\n"
        "\n"
        "打印记录文件夹、照片设置、每个模板的份数和单双面都按 set.ini 设置。\n"
        "进度显示在标准错误输出上。按 Ctrl-C 在手头的记录完成后停止。\n"
        "退出状态：0 全部完成；1 有记录没有完成（逐条列出）；2 参数有误，或模板与名册对不上，没有开始。\n"
        "\n"
        "Usage:\n"
        "  vorvel print  --roster ROSTER [--template TEMPLATE.doc] [--rows 1-120,130] [--printer NAME]\n"
        "  vorvel export --roster ROSTER [--template TEMPLATE.doc] [--rows 1-120,130] --out DIR [--merged ALL.pdf]\n"
        "\n"
        "Runs without a window or a display: fills one copy of the template per roster\n"
        "record (kept in the print-record folder), then prints it (print) or saves it\n"
        "as a PDF (export), with the same code as 打印指定 in the window.\n"
        "\n"
        "  --roster FILE    the roster: .xls, .xlsx, .ods or .csv, first sheet\n"
        "  --template FILE  the Word template; default: the template of set.ini in the program folder\n"
        "  --rows LIST      the records to do, e.g. 1-120,130; default: every record\n"
        "  --printer NAME   the printer; default: the printer set.ini remembers for the template\n"
        "  --out DIR        where the PDFs go, one per record, named like the record's copy\n"
        "  --merged FILE    also join all the PDFs, in record order, into this one file\n"
        "  --program-folder DIR  the program folder holding set.ini\n"
        "  --header-row N   the roster's row of column names; default: found as the window finds it\n"
        "                   (past a title and notes), and said\n"
        "  --allow-missing-columns  run although placeholders have no roster column (printed as typed)\n"
        "  --allow-no-placeholders  run although the template holds no placeholder (all certificates alike)\n"
        "\n"
        "The print-record folder, the photo settings and each template's copies and\n"
        "sides come from set.ini. Progress goes to standard error. Ctrl-C stops the\n"
        "run once the records in hand are done.\n"
        "Exit status: 0 every record went through; 1 some did not (each is named);\n"
        "2 bad arguments, or a template that does not fit the roster: nothing was done.\n");
}

}  // namespace vorvel
