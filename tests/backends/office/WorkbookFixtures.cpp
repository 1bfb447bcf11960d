/*
 * Produces the spreadsheet fixtures. CSV texts and flat ODF spreadsheets written here are
 * converted by soffice into .xls, .xlsx and .ods, and one .xlsx of Excel number formats is packed
 * directly with writeXlsx. makeWorkbooks does all this in a temporary folder and moves the results
 * into the shared fixtures folder. workbookFixture() passes it to OfficeTestRun::fixture(), so the
 * first request in a ctest run builds every file and each caller gets a private copy.
 * writeFlatWorkbook writes a plain .fods of text cells.
 */
#include "WorkbookFixtures.h"

#include "ExcelXlsx.h"
#include "Fixtures.h"
#include "OfficeTestRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <stdexcept>

namespace vorvel::test {

namespace {

// Twelve header fields. The records hold a leading zero ("003"), blank fields, a date as
// 2026-09-01 and as 9/3/2026, 50% against 0.125, and a quoted field with doubled quotes. One
// record has a thirteenth field, and a last row follows two empty lines.
const char* const kRosterCsv =
    "序号,班级,姓名,学年,学期,活动名,组别,项目,名次,日期,比例,备注\n"
    "7,一班,张三,2025-2026,一,运动会,男子组,一百米,1,2026-09-01,50%,\n"
    "9,二班,李四,,二,,,跳远,2,9/3/2026,0.125,\"有\"\"引号\"\"\"\n"
    "003,三班,王五,,,,,,,,,,右边不算\n"
    "\n"
    "\n"
    "八,这行,不该,导入\n";

// The third record has a value only in a third column, right of the two named ones.
const char* const kRightCsv =
    "班级,姓名\n"
    "一班,张三\n"
    ",,只有右边\n"
    "二班,李四\n";

// The header's first field is empty, so cell A1 of the sheet is blank.
const char* const kEmptyA1Csv =
    ",姓名\n"
    "一班,张三\n";

// 256 columns: header H1 to H256 over one record 1 to 256, e.g. column 256 holds "H256" and "256".
QString wideCsv()
{
    QStringList header;
    QStringList record;
    for (int k = 1; k <= 256; ++k) {
        header.append(QStringLiteral("H%1").arg(k));
        record.append(QString::number(k));
    }
    return header.join(u',') + u'\n' + record.join(u',') + u'\n';
}

// content and attributes are inserted raw; the default marks the cell as a string.
QString cell(const QString& content, const QString& attributes = QStringLiteral("office:value-type=\"string\""))
{
    return QStringLiteral("<table:table-cell %1>%2</table:table-cell>").arg(attributes, content);
}

// A flat ODF spreadsheet: settings, automatic styles and the tables.
QString spreadsheetFods(const QString& settings, const QString& styles, const QString& tables)
{
    // Declares the office, table, text, config, number, style and formula prefixes the builders
    // use; settings go before the automatic styles, and tables inside office:spreadsheet.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
%1
 <office:automatic-styles>
%2
 </office:automatic-styles>
 <office:body><office:spreadsheet>
%3
 </office:spreadsheet></office:body>
</office:document>
)")
        .arg(settings, styles, tables);
}

QString formatsFods()
{
    // Each shown text matches what its style makes of the value, e.g. office:value 1234.5 under
    // ce2 is shown as "1,234.50".
    const QString p = QStringLiteral("<text:p>%1</text:p>");
    // Sheet 名单 holds a header of five names and two records. Their cells give a date, a float, a
    // two-paragraph cell, a formula =1+1 with cached value 2, escaped quotes and an empty cell.
    const QString rows =
        QStringLiteral("<table:table-row>%1</table:table-row>")
            .arg(cell(p.arg(QStringLiteral("姓名"))) + cell(p.arg(QStringLiteral("生日"))) + cell(p.arg(QStringLiteral("金额"))) +
                 cell(p.arg(QStringLiteral("备注"))) + cell(p.arg(QStringLiteral("合计")))) +
        QStringLiteral("<table:table-row>%1</table:table-row>")
            .arg(cell(p.arg(QStringLiteral("张三"))) +
                 cell(p.arg(QStringLiteral("2026年9月1日")),
                      QStringLiteral(R"(table:style-name="ce1" office:value-type="date" office:date-value="2026-09-01")")) +
                 cell(p.arg(QStringLiteral("1,234.50")),
                      QStringLiteral(R"(table:style-name="ce2" office:value-type="float" office:value="1234.5")")) +
                 cell(p.arg(QStringLiteral("第一行")) + p.arg(QStringLiteral("第二行"))) +
                 cell(p.arg(QStringLiteral("2")),
                      QStringLiteral(R"(table:formula="of:=1+1" office:value-type="float" office:value="2")"))) +
        QStringLiteral("<table:table-row>%1</table:table-row>")
            .arg(cell(p.arg(QStringLiteral("李四"))) +
                 cell(p.arg(QStringLiteral("2026年12月31日")),
                      QStringLiteral(R"(table:style-name="ce1" office:value-type="date" office:date-value="2026-12-31")")) +
                 cell(p.arg(QStringLiteral("0.50")),
                      QStringLiteral(R"(table:style-name="ce2" office:value-type="float" office:value="0.5")")) +
                 cell(p.arg(QStringLiteral("带&quot;引号&quot;的"))) + cell(QString()));
    // The view settings make the second sheet active, so a reader that takes the active sheet
    // instead of the first gets the single cell of 第二页.
    const QString settings = QStringLiteral(R"( <office:settings>
  <config:config-item-set config:name="ooo:view-settings">
   <config:config-item-map-indexed config:name="Views">
    <config:config-item-map-entry>
     <config:config-item config:name="ViewId" config:type="string">view1</config:config-item>
     <config:config-item config:name="ActiveTable" config:type="string">第二页</config:config-item>
    </config:config-item-map-entry>
   </config:config-item-map-indexed>
  </config:config-item-set>
 </office:settings>)");
    // N1 shows year, month and day with 年, 月 and 日 between them; N2 shows two decimals with
    // grouping; ce1 and ce2 tie these to cells.
    const QString styles = QStringLiteral(R"(
  <number:date-style style:name="N1"><number:year number:style="long"/><number:text>年</number:text><number:month/><number:text>月</number:text><number:day/><number:text>日</number:text></number:date-style>
  <number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
  <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"/>
  <style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N2"/>)");
    const QString tables = QStringLiteral(R"(  <table:table table:name="名单">%1</table:table>
  <table:table table:name="第二页"><table:table-row>%2</table:table-row></table:table>)")
                               .arg(rows, cell(p.arg(QStringLiteral("不该读到"))));
    return spreadsheetFods(settings, styles, tables);
}

// Cells as a roster holds them, in the formats whose look the import
// decides: General numbers, texts that look like numbers, dates in formats
// of the sheet's own, a 12-hour time, blanks around a number, a logical
// value and an error.
QString displayFods()
{
    const QString p = QStringLiteral("<text:p>%1</text:p>");
    // text() gives a string cell; number() and date() give cells with a value and no shown text,
    // so the display depends on the named style.
    const auto text = [&](const QString& value) { return cell(p.arg(value)); };
    const auto number = [&](const char* value, const char* style = nullptr) {
        // A null style leaves out table:style-name.
        const QString styleAttribute = style ? QStringLiteral(R"(table:style-name="%1" )").arg(QLatin1String(style)) : QString();
        return cell(QString(),
                    styleAttribute + QStringLiteral(R"(office:value-type="float" office:value="%1")").arg(QLatin1String(value)));
    };
    const auto date = [&](const char* value, const char* style) {
        return cell(QString(), QStringLiteral(R"(table:style-name="%1" office:value-type="date" office:date-value="%2")")
                                   .arg(QLatin1String(style), QLatin1String(value)));
    };
    const QStringList headers = {QStringLiteral("学号"),     QStringLiteral("姓名"), QStringLiteral("平均分"),
                                 QStringLiteral("用时"),     QStringLiteral("系数"), QStringLiteral("编号"),
                                 QStringLiteral("身份证号"), QStringLiteral("生日"), QStringLiteral("报到"),
                                 QStringLiteral("时间"),     QStringLiteral("奖金"), QStringLiteral("比例"),
                                 QStringLiteral("获奖"),     QStringLiteral("错误")};
    QString header;
    for (const QString& name : headers)
        header += text(name);
    // Fourteen cells, one under each header. They hold "007" as text and fractions with many
    // digits. An 18-digit number stored as a float goes past the 15 to 17 significant digits a
    // double keeps, beside an 18-digit text. Then come dates in the N1 and N3 styles, a time, a
    // spaced number, a percentage, a logical value, and =1/0 with cached value 0.
    const QString record =
        text(QStringLiteral("007")) + text(QStringLiteral("刘䶮")) + number("85.3333333333333") + number("0.000462963333326857") +
        number("1.2345678912") + number("110101200001011000") + text(QStringLiteral("110101200901010011")) +
        date("2000-01-01", "ce1") + date("2026-09-01", "ce3") +
        cell(QString(), QStringLiteral(R"(table:style-name="ce4" office:value-type="time" office:time-value="PT13H05M00S")")) +
        number("1000.3", "ce5") + number("0.5", "ce6") +
        cell(QString(), QStringLiteral(R"(table:style-name="ce7" office:value-type="boolean" office:boolean-value="true")")) +
        cell(QString(), QStringLiteral(R"(table:formula="of:=1/0" office:value-type="float" office:value="0")"));
    // N3 pads month and day to two digits with dashes, and N4 shows hours, long minutes and an
    // AM/PM marker, so 13:05 comes out in 12-hour form. N5 wraps a grouped two-decimal number in
    // spaces, turning 1000.3 into " 1,000.30 ". N6 shows 0.5 as 50.00%, and N7 shows a boolean.
    const QString styles = QStringLiteral(R"(
  <number:date-style style:name="N1"><number:year number:style="long"/><number:text>年</number:text><number:month/><number:text>月</number:text><number:day/><number:text>日</number:text></number:date-style>
  <number:date-style style:name="N3"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
  <number:time-style style:name="N4"><number:hours/><number:text>:</number:text><number:minutes number:style="long"/><number:text> </number:text><number:am-pm/></number:time-style>
  <number:number-style style:name="N5"><number:text> </number:text><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/><number:text> </number:text></number:number-style>
  <number:percentage-style style:name="N6"><number:number number:decimal-places="2" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
  <number:boolean-style style:name="N7"><number:boolean/></number:boolean-style>
  <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"/>
  <style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N3"/>
  <style:style style:name="ce4" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N4"/>
  <style:style style:name="ce5" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N5"/>
  <style:style style:name="ce6" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N6"/>
  <style:style style:name="ce7" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N7"/>)");
    const QString tables =
        QStringLiteral(
            R"(  <table:table table:name="名单"><table:table-row>%1</table:table-row><table:table-row>%2</table:table-row></table:table>)")
            .arg(header, record);
    return spreadsheetFods(QString(), styles, tables);
}

// A teacher's roster: a title merged across the columns, an empty row and a
// note above the column names, then the records.
QString titledFods()
{
    const QString p = QStringLiteral("<text:p>%1</text:p>");
    // An empty string becomes an empty cell element, so row({QString()}) is an empty row of one
    // cell.
    const auto row = [&](const QStringList& cells) {
        QString out;
        for (const QString& text : cells)
            out += text.isEmpty() ? QStringLiteral("<table:table-cell/>") : cell(p.arg(text));
        return QStringLiteral("<table:table-row>%1</table:table-row>").arg(out);
    };
    // The title cell spans four columns; the three cells it covers follow as one repeated covered
    // cell.
    const QString title = QStringLiteral(
        R"(<table:table-row><table:table-cell table:number-columns-spanned="4" table:number-rows-spanned="1" office:value-type="string"><text:p>2025年秋季运动会获奖名单</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated="3"/></table:table-row>)");
    const QString rows =
        title + row({QString()}) + row({QStringLiteral("注：按班级排列")}) +
        row({QStringLiteral("班级"), QStringLiteral("姓名"), QStringLiteral("项目"), QStringLiteral("名次")}) +
        row({QStringLiteral("三年级(2)班"), QStringLiteral("张三"), QStringLiteral("跳远"), QStringLiteral("一")}) +
        row({QStringLiteral("三年级(1)班"), QStringLiteral("李四"), QStringLiteral("跳高"), QStringLiteral("二")});
    return spreadsheetFods(QString(), QString(),
                           QStringLiteral(R"(  <table:table table:name="名单">%1</table:table>)").arg(rows));
}

// Excel's built-in formats by id, as Excel writes them, and its own codes
// for the long date, the system time and accounting.
QList<QList<XlsxCell>> builtInFormatRows()
{
    using T = XlsxCell::Type;
    const QString newYear = QStringLiteral("36526");                   // 2000-01-01
    // 13 h 5 min is 785 of the 1440 minutes of a day: 785 / 1440 = 0.5451388…
    const QString fivePastOne = QStringLiteral("0.5451388888888889");  // 13:05
    QList<XlsxCell> header;
    // Each cell gives a number format id, a format code (only ids 164 and up carry one), a type
    // and the stored value.
    const QList<XlsxCell> record = {
        {0, {}, T::Number, QStringLiteral("85.3333333333333")},
        {14, {}, T::Number, newYear},
        {22, {}, T::Number, newYear + QStringLiteral(".5451388888888889")},
        {15, {}, T::Number, newYear},
        {18, {}, T::Number, fivePastOne},
        {20, {}, T::Number, fivePastOne},
        {21, {}, T::Number, fivePastOne},
        {46, {}, T::Number, QStringLiteral("1.5")},
        {164, QStringLiteral(R"([$-F800]dddd\,\ mmmm\ dd\,\ yyyy)"), T::Number, newYear},
        {165, QStringLiteral(R"([$-F400]h:mm:ss\ AM/PM)"), T::Number, fivePastOne},
        {166, QStringLiteral(R"(yyyy"年"m"月"d"日";@)"), T::Number, newYear},
        {167, QStringLiteral(R"(_ \¥* #,##0.00_ ;_ \¥* \-#,##0.00_ ;_ \¥* "-"??_ ;_ @_ )"), T::Number, QStringLiteral("1000.3")},
        {167, QStringLiteral(R"(_ \¥* #,##0.00_ ;_ \¥* \-#,##0.00_ ;_ \¥* "-"??_ ;_ @_ )"), T::Text, QStringLiteral("张三")},
        {10, {}, T::Number, QStringLiteral("0.5")},
        {49, {}, T::Text, QStringLiteral("007")},
        {49, {}, T::Number, QStringLiteral("12.5")},
        {0, {}, T::Boolean, QStringLiteral("0")},
        {0, {}, T::Error, QStringLiteral("#N/A")},
        // A Chinese Excel's own built-in long date, stored by number only.
        {31, {}, T::Number, newYear},
    };
    // One text header per record cell, "列1" to "列19" for the nineteen cells.
    for (qsizetype k = 0; k < record.size(); ++k)
        header.append({0, {}, T::Text, QStringLiteral("列%1").arg(k + 1)});
    // Two rows: the header, then the record.
    return {header, record};
}

void convert(const QString& profile, const QStringList& inputs, const QString& format, const QString& outDir,
             const QString& inFilter = {})
{
    // The profile is passed as a file URL; makeWorkbooks reuses it for every call, so only the
    // first call sets it up.
    QStringList arguments = {
        QStringLiteral("--headless"), QStringLiteral("--norestore"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded)};
    // With no inFilter, soffice chooses the import filter itself.
    if (!inFilter.isEmpty())
        arguments.append(QStringLiteral("--infilter=") + inFilter);
    arguments << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << outDir;
    arguments.append(inputs);
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(office::OfficeSettings::forCurrentUser().sofficePath(), arguments);
    // Five minutes for all inputs of one call; a timeout or nonzero exit throws with the merged
    // output.
    if (!soffice.waitForFinished(300000) || soffice.exitCode() != 0)
        throw std::runtime_error(("soffice failed: " + soffice.readAll()).toStdString());
}

void makeWorkbooks(const QString& fixtures)
{
    // Everything is made in here and removed with the object, profile included; only the moved
    // results outlive it.
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("no temporary folder");
    const QString source = work.filePath(QStringLiteral("source"));
    const QString out = work.filePath(QStringLiteral("out"));
    const QString profile = work.filePath(QStringLiteral("profile"));
    QDir().mkpath(source);
    QStringList csvFiles;
    const QList<std::pair<QString, QString>> csvs = {
        {QStringLiteral("roster"), QString::fromUtf8(kRosterCsv)},
        {QStringLiteral("right"), QString::fromUtf8(kRightCsv)},
        {QStringLiteral("empty-a1"), QString::fromUtf8(kEmptyA1Csv)},
        {QStringLiteral("wide"), wideCsv()},
    };
    // Writes roster.csv, right.csv, empty-a1.csv and wide.csv into source.
    for (const auto& [name, text] : csvs) {
        csvFiles.append(source + u'/' + name + QStringLiteral(".csv"));
        writeText(csvFiles.back(), text);
    }
    // Comma separated UTF-8, types detected as a spreadsheet user would see them.
    convert(profile, csvFiles, QStringLiteral("xls"), out,
            QStringLiteral("Text - txt - csv (StarCalc):44,34,76,1,,0,false,true"));
    const QString fods = source + QStringLiteral("/formats.fods");
    writeText(fods, formatsFods());
    const QString display = source + QStringLiteral("/display.fods");
    writeText(display, displayFods());
    const QString titled = source + QStringLiteral("/titled.fods");
    writeText(titled, titledFods());
    // One soffice run per format for the three .fods files, so four runs in all with the CSV one,
    // giving nine workbooks such as formats.xls, display.xlsx and titled.ods.
    for (const QString& format : {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods")})
        convert(profile, {fods, display, titled}, format, out);
    // Packed without soffice, straight into the output folder.
    writeXlsx(out + QStringLiteral("/builtin.xlsx"), builtInFormatRows());

    QDir().mkpath(fixtures);
    // Moves every file in out: the four .xls from CSV, the nine converted workbooks and
    // builtin.xlsx. An existing file of the same name is removed first, as QFile::rename does not
    // replace it.
    for (const QString& name : QDir(out).entryList(QDir::Files)) {
        QFile::remove(fixtures + u'/' + name);
        if (!QFile::rename(out + u'/' + name, fixtures + u'/' + name))
            throw std::runtime_error("cannot keep the workbook fixtures");
    }
}

}  // namespace

void writeFlatWorkbook(const QString& path, const QList<platform::SheetTexts>& sheets)
{
    const QString emptyCell = QStringLiteral("<table:table-cell/>");
    QString tables;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        QString rows;
        for (const QStringList& row : sheets.at(i)) {
            // Texts are HTML-escaped, e.g. "a<b" becomes "a&lt;b", unlike the raw XML of the
            // fixture builders; empty texts become empty cells.
            QString cells;
            for (const QString& text : row)
                cells += text.isEmpty() ? emptyCell : cell(QStringLiteral("<text:p>%1</text:p>").arg(text.toHtmlEscaped()));
            rows += QStringLiteral("<table:table-row>%1</table:table-row>").arg(cells);
        }
        // A table holds a row, if only of one empty cell.
        if (rows.isEmpty())
            rows = QStringLiteral("<table:table-row>%1</table:table-row>").arg(emptyCell);
        // Sheet i is named i + 1, so the first sheet is "1".
        tables += QStringLiteral(R"(<table:table table:name="%1">%2</table:table>)").arg(i + 1).arg(rows);
    }
    // No settings and no styles: every cell is a plain string.
    writeText(path, spreadsheetFods({}, {}, tables));
}

// The make callback receives the shared path of the requested name and builds every workbook into
// that path's folder, so later requests for other names find their files. A name makeWorkbooks
// does not produce makes the copy in fixture() fail and throw.
QString workbookFixture(const QString& name)
{
    // The first request makes them all, in four runs of soffice.
    return OfficeTestRun::instance().fixture(name, [](const QString& path) { makeWorkbooks(QFileInfo(path).absolutePath()); });
}

}  // namespace vorvel::test
