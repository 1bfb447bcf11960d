/*
 * Generates the document fixtures that office tests use: flat ODF text documents as strings, files
 * written from them, a small JPEG made by ImageMagick, and password-protected copies made by a
 * separate LibreOffice run driven from a Python UNO script. It also checks whether a file is a
 * Word 97 file. The string builders all go through flatDocument, and writeText saves their output
 * to disk. makePasswordProtected reads an existing file and writes the protected copy. Each
 * failure to write or convert throws std::runtime_error.
 */
#include "Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace vorvel::test {

QString flatDocument(const QString& masterPage, const QString& body, const QString& styles)
{
    // The single multi-argument arg() fills %1, %2 and %3 in one pass, so text inside the parts
    // that looks like a placeholder is not substituted again. The styles go before
    // automatic-styles, and the Standard master page uses layout pm1, an A4 page of 21 by 29.7 cm
    // with 2 cm margins.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">%3
 <office:automatic-styles>
  <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
   fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1">%1</style:master-page>
 </office:master-styles>
 <office:body><office:text>%2</office:text></office:body>
</office:document>
)")
        .arg(masterPage, body, styles);
}

QString placeholderTemplateFodt()
{
    // The second body paragraph mixes half-width and full-width bars or digits within a single
    // placeholder, as in |2｜ and |1０|, and none of these is among the four spellings that
    // spellings() lists. The other placeholders sit in the header, the footer, a two-column table,
    // a custom shape and a text-box frame, with both the shape and the frame anchored to
    // paragraphs.
    return flatDocument(
        QStringLiteral("<style:header><text:p>页眉 |1| 止</text:p></style:header>"
                       "<style:footer><text:p>页脚 ｜２｜ 止</text:p></style:footer>"),
        QStringLiteral(
            "<text:p>正文 |1| |2| |10| ｜2｜ |２| ｜２｜ 止</text:p>"
            "<text:p>混合 |2｜ ｜2| |２｜ ｜２| |1０| 止</text:p>"
            "<table:table table:name=\"T1\"><table:table-column table:number-columns-repeated=\"2\"/>"
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>表格 |1|</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"string\"><text:p>|１０|</text:p></table:table-cell></table:table-row>"
            "</table:table>"
            "<text:p>锚<draw:custom-shape text:anchor-type=\"paragraph\" svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"8cm\" "
            "svg:height=\"2cm\">"
            "<text:p>文本框 |1| ｜2｜ 止</text:p><draw:enhanced-geometry draw:type=\"rectangle\"/></draw:custom-shape></text:p>"
            "<text:p>锚<draw:frame text:anchor-type=\"paragraph\" svg:x=\"11cm\" svg:y=\"1cm\" svg:width=\"6cm\" "
            "svg:height=\"2cm\">"
            "<draw:text-box><text:p>框架 |10| 止</text:p></draw:text-box></draw:frame></text:p>"));
}

// There is no header or footer, and one empty paragraph gives a single page.
QString blankPageFodt() { return flatDocument(QString(), QStringLiteral("<text:p/>")); }

QString leftHeaderFodt()
{
    // header-left takes the place of header on left pages, and each carries placeholder |1|.
    return flatDocument(QStringLiteral("<style:header><text:p>右页眉 |1|</text:p></style:header>"
                                       "<style:header-left><text:p>左页眉 |1|</text:p></style:header-left>"),
                        QStringLiteral("<text:p>正文</text:p>"));
}

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // The text is stored as UTF-8, the encoding the flat documents declare.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write fixture");
}

void makeJpeg(const QString& path, const QString& colour)
{
    QProcess convert;
    // ImageMagick draws a 64x64 canvas of one colour (xc:) and takes the output format from the
    // path's extension.
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {QStringLiteral("-size"), QStringLiteral("64x64"), QStringLiteral("xc:") + colour, path});
    // A failure to start, a 30 s timeout or a nonzero exit all throw.
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        throw std::runtime_error("ImageMagick could not make the photo");
}

void makePasswordProtected(const QString& source, const QString& target, const QString& filter)
{
    // soffice --convert-to cannot set a password; the media descriptor can.
    static const char* const script = R"(
import os, subprocess, sys, time, uno
from com.sun.star.beans import PropertyValue
def prop(name, value):
    p = PropertyValue(); p.Name = name; p.Value = value; return p
source, target, filter_name, work = sys.argv[1:5]
pipe = "vorvel-fixture-%d" % os.getpid()
office = subprocess.Popen(["/usr/lib/libreoffice/program/soffice", "--headless", "--invisible", "--norestore",
    "-env:UserInstallation=" + uno.systemPathToFileUrl(work), "--accept=pipe,name=%s;urp;" % pipe],
    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
for _ in range(600):
    try:
        context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        break
    except Exception:
        time.sleep(0.2)
desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (prop("Hidden", True),))
document.storeToURL(uno.systemPathToFileUrl(target), (prop("FilterName", filter_name), prop("Password", "geheim")))
document.close(True)
try:
    desktop.terminate()
except Exception:
    pass
office.wait(60)
)";
    // The office profile lives beside the target and is removed after the run, whether it
    // succeeded or not.
    const QString work = QFileInfo(target).absolutePath() + QStringLiteral("/protect-profile");
    QProcess python;
    // Merging the channels lets the Python error text reach the thrown message.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), QFileInfo(source).absoluteFilePath(),
                  QFileInfo(target).absoluteFilePath(), filter, work});
    // Success needs exit code 0 and a non-empty target, both within 240 s.
    const bool done = python.waitForFinished(240000) && python.exitCode() == 0 && QFileInfo(target).size() > 0;
    // The profile is removed before the throw, so a failed run leaves no profile behind.
    QDir(work).removeRecursively();
    if (!done)
        throw std::runtime_error(("could not protect " + target + ": " + QString::fromUtf8(python.readAll())).toStdString());
}

bool isWord97File(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened counts as not a Word 97 file.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // ole holds the 8 bytes the file must begin with. The stream name is compared as the raw bytes
    // of the u"" literal, which are 12 UTF-16 units, or 24 bytes without the terminator, wrapped
    // by fromRawData without a copy.
    const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const QByteArray wordStream = QByteArray::fromRawData(reinterpret_cast<const char*>(u"WordDocument"), 24);
    return bytes.startsWith(ole) && bytes.contains(wordStream);
}

}  // namespace vorvel::test
