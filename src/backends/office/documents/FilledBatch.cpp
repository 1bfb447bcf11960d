#include "FilledBatch.h"

#include "OfficeDocument.h"
#include "StoreDocument.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XUndoManager.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XSearchable.hpp>

#include <QFileInfo>
#include <stdexcept>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// The place of find text `find` in copy `copy` while the document is built:
// characters of the private use area, which no template holds.
QString placeOf(int find, int copy) { return QString(QChar(0xE000 + find)) + QChar(0xE800 + copy); }

}  // namespace

FilledBatch::Key FilledBatch::keyOf(const QString& templatePath, const QStringList& findTexts, int copies)
{
    const QFileInfo file(templatePath);
    return {file.absoluteFilePath(), file.lastModified(), file.size(), findTexts, copies};
}

FilledBatch::FilledBatch(Key key)
    : m_key(std::move(key))
{
}

FilledBatch::~FilledBatch() = default;

Result<std::unique_ptr<FilledBatch>> FilledBatch::build(OfficeConnection& connection, const Key& key)
{
    if (key.copies < 1 || key.copies > 0x800 || key.findTexts.size() > 0x800)
        return failed(QStringLiteral("一次绘制的副本太多"));
    Result<std::unique_ptr<BatchDocument>> joined = BatchDocument::load(connection, key.templatePath);
    if (!joined)
        return failed(joined.error());
    std::unique_ptr<FilledBatch> batch(new FilledBatch(key));
    batch->m_joined = std::move(*joined);
    batch->m_replaceable.set(batch->m_joined->model(), UNO_QUERY_THROW);
    batch->m_search = literalReplaceDescriptor(batch->m_replaceable);
    for (int copy = 0; copy < key.copies; ++copy) {
        batch->m_joined->append(key.templatePath);
        // Only the copy just appended has its find texts as they are.
        std::vector<int> counts;
        for (qsizetype find = 0; find < key.findTexts.size(); ++find)
            counts.push_back(batch->replaceAll(key.findTexts.at(find), placeOf(int(find), copy)));
        batch->m_counts.push_back(std::move(counts));
    }
    batch->turnPlacesIntoFields();
    // Setting a field's content is not to be undone: nothing piles up.
    const Reference<document::XUndoManager> undo =
        Reference<document::XUndoManagerSupplier>(batch->m_joined->model(), UNO_QUERY_THROW)->getUndoManager();
    undo->clear();
    undo->lock();
    return batch;
}

int FilledBatch::replaceAll(const QString& find, const QString& replacement)
{
    m_search->setSearchString(toOUString(find));
    m_search->setReplaceString(toOUString(replacement));
    return m_replaceable->replaceAll(Reference<util::XSearchDescriptor>(m_search.get()));
}

// Each place becomes an input field, put between its two characters so that
// it takes their look, as a replaced text takes the look of the text it
// replaces; the characters then go.
void FilledBatch::turnPlacesIntoFields()
{
    const Reference<frame::XModel>& model = m_joined->model();
    const Reference<util::XSearchable> searchable(model, UNO_QUERY_THROW);
    const Reference<util::XSearchDescriptor> places = searchable->createSearchDescriptor();
    const Reference<beans::XPropertySet> placeOptions(places, UNO_QUERY_THROW);
    placeOptions->setPropertyValue(ascii("SearchRegularExpression"), Any(true));
    placeOptions->setPropertyValue(ascii("SearchCaseSensitive"), Any(true));
    places->setSearchString(ascii("[\\uE000-\\uE7FF][\\uE800-\\uEFFF]"));
    const Reference<lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
    const Reference<container::XIndexAccess> found = searchable->findAll(places);
    std::vector<std::vector<int>> seen(m_counts.size(), std::vector<int>(m_key.findTexts.size(), 0));
    for (sal_Int32 i = 0; i < found->getCount(); ++i) {
        const Reference<text::XTextRange> place(found->getByIndex(i), UNO_QUERY_THROW);
        const QString name = toQString(place->getString());
        const int find = name.size() == 2 ? name.at(0).unicode() - 0xE000 : -1;
        const int copy = name.size() == 2 ? name.at(1).unicode() - 0xE800 : -1;
        if (find < 0 || find >= m_key.findTexts.size() || copy < 0 || copy >= m_key.copies)
            throw std::runtime_error("a place the joined document was not given");
        ++seen[size_t(copy)][size_t(find)];
        const Reference<text::XText> text = place->getText();
        const Reference<text::XTextCursor> cursor = text->createTextCursorByRange(place->getStart());
        cursor->goRight(1, false);
        const Reference<text::XTextContent> field(factory->createInstance(ascii("com.sun.star.text.TextField.Input")),
                                                  UNO_QUERY_THROW);
        const Reference<beans::XPropertySet> content(field, UNO_QUERY_THROW);
        content->setPropertyValue(ascii("Content"), Any(rtl::OUString()));
        text->insertTextContent(Reference<text::XTextRange>(cursor, UNO_QUERY_THROW), field, false);
        const Reference<text::XTextRange> anchor = field->getAnchor();
        const Reference<text::XTextCursor> before = text->createTextCursorByRange(anchor->getStart());
        before->goLeft(1, true);
        before->setString(rtl::OUString());
        const Reference<text::XTextCursor> after = text->createTextCursorByRange(anchor->getEnd());
        after->goRight(1, true);
        after->setString(rtl::OUString());
        m_fields.push_back({copy, find, content, QString()});
    }
    // A place missing or doubled: the document is not as it was joined.
    if (seen != m_counts)
        throw std::runtime_error("the joined document lost or doubled a place");
}

void FilledBatch::draw(const QList<QList<platform::Replacement>>& copies, const QString& pdfPath)
{
    if (copies.size() != m_key.copies)
        throw std::logic_error("copies other than the joined document's");
    for (const QList<platform::Replacement>& steps : copies) {
        if (steps.size() != m_key.findTexts.size())
            throw std::logic_error("find texts other than the joined document's");
    }
    const Reference<frame::XModel>& model = m_joined->model();
    model->lockControllers();
    try {
        // A value the field holds already (the same class, year or award as
        // the record before) costs no call.
        for (Field& place : m_fields) {
            const QString& value = copies.at(place.copy).at(place.find).replacement;
            if (value == place.content)
                continue;
            place.field->setPropertyValue(ascii("Content"), Any(toOUString(value)));
            place.content = value;
        }
    } catch (...) {
        model->unlockControllers();
        throw;
    }
    model->unlockControllers();
    storePdf(model, pdfPath);
}

}  // namespace vorvel::office
