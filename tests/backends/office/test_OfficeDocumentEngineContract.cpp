/*
 * Runs the shared DocumentEngineContract typed test suite against the real office engine.
 * contractFodt() turns the contract's pieces into a flat OpenDocument text, putting each piece in
 * the header, footer, a table, a frame, a custom-shape text box or a body paragraph, with every
 * font set to the contract font. OfficeEngineSubject is the subject type the suite is instantiated
 * with. It gives each test an engine built from the test run's settings, a copy of the contract
 * document, and file paths inside a temporary folder of its own.
 */
#include "Fixtures.h"
#include "OfficeEngineTest.h"
#include "OfficeTestRun.h"
#include "backends/office/documents/OfficeDocumentEngine.h"
#include "core/platform/contracts/DocumentEngineContract.h"
#include "support/PdfPages.h"

#include <QTemporaryDir>

using namespace vorvel;

namespace {

// The contract document as a flat XML text document: each piece in its
// place, all text in the contract's font.
QString contractFodt()
{
    QString header, footer, body;
    // A header or footer piece is assigned rather than appended, so if two pieces name the same
    // place, the later one replaces the earlier.
    for (const test::ContractPiece& piece : test::contractPieces()) {
        const QString paragraph = QStringLiteral("<text:p>%1</text:p>").arg(piece.text);
        const QString place = QString::fromLatin1(piece.place);
        if (place == QLatin1String("header"))
            header = QStringLiteral("<style:header>%1</style:header>").arg(paragraph);
        else if (place == QLatin1String("footer"))
            footer = QStringLiteral("<style:footer>%1</style:footer>").arg(paragraph);
        else if (place == QLatin1String("table"))
            body += QStringLiteral(
                        "<table:table table:name=\"T1\"><table:table-column/><table:table-row>"
                        "<table:table-cell office:value-type=\"string\">%1</table:table-cell>"
                        "</table:table-row></table:table>")
                        .arg(paragraph);
        else if (place == QLatin1String("frame"))
            body += QStringLiteral(
                        "<text:p><draw:frame text:anchor-type=\"paragraph\" svg:x=\"11cm\" svg:y=\"1cm\" "
                        "svg:width=\"6cm\" svg:height=\"2cm\"><draw:text-box>%1</draw:text-box></draw:frame></text:p>")
                        .arg(paragraph);
        else if (place == QLatin1String("text box"))
            body += QStringLiteral(
                        "<text:p><draw:custom-shape text:anchor-type=\"paragraph\" svg:x=\"2cm\" svg:y=\"1cm\" "
                        "svg:width=\"8cm\" svg:height=\"2cm\">%1"
                        "<draw:enhanced-geometry draw:type=\"rectangle\"/></draw:custom-shape></text:p>")
                        .arg(paragraph);
        else
            body += paragraph;
    }
    const QString font = test::contractFont();
    // The contract font is set for western, Asian and complex scripts, in both the paragraph and
    // graphic default styles, so text inside shapes and frames uses it too.
    const QString styles =
        QStringLiteral(
            "<office:font-face-decls><style:font-face style:name=\"%1\" svg:font-family=\"'%1'\"/>"
            "</office:font-face-decls><office:styles><style:default-style style:family=\"paragraph\">"
            "<style:text-properties style:font-name=\"%1\" style:font-name-asian=\"%1\" "
            "style:font-name-complex=\"%1\"/></style:default-style>"
            "<style:default-style style:family=\"graphic\"><style:text-properties style:font-name=\"%1\" "
            "style:font-name-asian=\"%1\" style:font-name-complex=\"%1\"/></style:default-style></office:styles>")
            .arg(font);
    return test::flatDocument(header + footer, body, styles);
}

// The real engine on the office of this test program; the contract document
// is made once per test run.
class OfficeEngineSubject {
public:
    std::unique_ptr<platform::DocumentEngine> makeEngine()
    {
        // Each call makes a separate engine from the same run settings, so the contract tests can
        // create more than one.
        return std::make_unique<office::OfficeDocumentEngine>(m_run.settings());
    }
    QString contractDocument(const QString& name)
    {
        // The flat-XML contract text is passed to fixtureCopy under the contract.doc name, and the
        // copy is written into this subject's own folder under the given name.
        return test::fixtureCopy(m_run, QStringLiteral("contract.doc"), contractFodt(), file(name));
    }
    QString file(const QString& name) const { return m_folder.filePath(name); }
    static QString pdfText(const QString& pdfPath) { return test::pdfDocumentText(pdfPath); }

private:
    test::OfficeTestRun& m_run = test::OfficeTestRun::instance();
    // m_folder's initializer reads m_run, so m_run must stay declared above it. The XXXXXX is
    // filled with a unique name, and the folder is removed when the subject is destroyed.
    QTemporaryDir m_folder{m_run.folder() + QStringLiteral("/contract-XXXXXX")};
};

}  // namespace

namespace vorvel::test {
// Each test of the contract suite is instantiated with the Office prefix and OfficeEngineSubject
// as its subject type.
INSTANTIATE_TYPED_TEST_SUITE_P(Office, DocumentEngineContract, OfficeEngineSubject);
}  // namespace vorvel::test
