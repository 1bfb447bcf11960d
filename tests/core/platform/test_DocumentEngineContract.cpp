#include "core/platform/contracts/DocumentEngineContract.h"
#include "fakes/FakeDocumentEngine.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <vector>

using namespace vorvel;

namespace {

// The fake on files of a folder of its own; the contract document is its
// pieces as lines of text, whose fonts every engine made is told.
class FakeEngineSubject {
public:
    std::unique_ptr<platform::DocumentEngine> makeEngine()
    {
        auto engine = std::make_unique<test::FakeDocumentEngine>();
        for (const QString& path : m_documents)
            engine->fontsOf.insert(path, {test::contractFont()});
        m_engines.push_back(engine.get());
        return engine;
    }
    QString contractDocument(const QString& name)
    {
        QStringList lines;
        for (const test::ContractPiece& piece : test::contractPieces())
            lines.append(piece.text);
        m_folder.writeBytes(name, lines.join(u'\n').toUtf8());
        m_documents.append(file(name));
        for (test::FakeDocumentEngine* engine : m_engines)
            engine->fontsOf.insert(file(name), {test::contractFont()});
        return file(name);
    }
    QString file(const QString& name) const { return m_folder.file(name); }
    // The fake's "PDF" is the document's text.
    static QString pdfText(const QString& pdfPath)
    {
        QFile pdf(pdfPath);
        return pdf.open(QIODevice::ReadOnly) ? QString::fromUtf8(pdf.readAll()) : QString();
    }

private:
    test::TempProgramFolder m_folder;
    QStringList m_documents;
    std::vector<test::FakeDocumentEngine*> m_engines;  // owned by the test, which ends before the subject
};

}  // namespace

namespace vorvel::test {
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, DocumentEngineContract, FakeEngineSubject);
}  // namespace vorvel::test
