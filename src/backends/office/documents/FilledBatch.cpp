#include "FilledBatch.h"

#include "OfficeDocument.h"
#include "StoreDocument.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Undo steps the office keeps grow a little with each batch.
constexpr int kMaxUses = 200;

// The place of find text `find` in copy `copy`: characters of the private
// use area, which no template or value holds, and which never reach a
// drawing since every place is filled before it is drawn.
QString placeOf(int find, int copy) { return QString(QChar(0xE000 + find)) + QChar(0xE800 + copy); }

}  // namespace

FilledBatch::Key FilledBatch::keyOf(const QString& templatePath, const QStringList& findTexts, int copies)
{
    return {QFileInfo(templatePath).absoluteFilePath(), platform::FileStamp::of(templatePath), findTexts, copies};
}

FilledBatch::FilledBatch(Key key)
    : m_key(std::move(key))
{
}

FilledBatch::~FilledBatch()
{
    // A filling a failure left open is undone before the document closes.
    if (m_inStep) {
        try {
            undoChangeStep(m_joined->model());
        } catch (const uno::Exception&) {
        }
    }
}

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
        for (const int count : counts)
            batch->m_total += count;
        batch->m_counts.push_back(std::move(counts));
    }
    batch->m_searchable.set(batch->m_joined->model(), UNO_QUERY_THROW);
    batch->m_places = batch->m_searchable->createSearchDescriptor();
    const Reference<beans::XPropertySet> placeOptions(batch->m_places, UNO_QUERY_THROW);
    placeOptions->setPropertyValue(ascii("SearchRegularExpression"), Any(true));
    placeOptions->setPropertyValue(ascii("SearchCaseSensitive"), Any(true));
    batch->m_places->setSearchString(ascii("[\\uE000-\\uE7FF][\\uE800-\\uEFFF]"));
    for (int copy = 0; copy < key.copies; ++copy) {
        for (qsizetype find = 0; find < key.findTexts.size(); ++find) {
            const int count = batch->m_counts[size_t(copy)][size_t(find)];
            if (count == 0)
                continue;
            // A fresh descriptor searches literally, which is all a place
            // name (without case) needs: two calls instead of eight.
            PlaceSearch place{copy, int(find), count, {batch->m_replaceable->createReplaceDescriptor(), QString()}};
            place.kept.search->setSearchString(toOUString(placeOf(int(find), copy)));
            batch->m_placeSearches.push_back(std::move(place));
        }
    }
    // Every copy's place of one find text at once, for a value all copies share.
    const QString copyRange = QStringLiteral("[\\x{E800}-\\x{%1}]").arg(0xE800 + key.copies - 1, 0, 16);
    for (qsizetype find = 0; find < key.findTexts.size(); ++find) {
        FindSearch all{0, {batch->m_replaceable->createReplaceDescriptor(), QString()}};
        for (const std::vector<int>& counts : batch->m_counts)
            all.count += counts[size_t(find)];
        const Reference<beans::XPropertySet> options(all.kept.search, UNO_QUERY_THROW);
        options->setPropertyValue(ascii("SearchRegularExpression"), Any(true));
        options->setPropertyValue(ascii("SearchCaseSensitive"), Any(true));
        all.kept.search->setSearchString(toOUString(QString(QChar(0xE000 + int(find))) + copyRange));
        batch->m_findSearches.push_back(std::move(all));
    }
    return batch;
}

int FilledBatch::replaceAll(const QString& find, const QString& replacement)
{
    m_search->setSearchString(toOUString(find));
    m_search->setReplaceString(toOUString(replacement));
    return m_replaceable->replaceAll(Reference<util::XSearchDescriptor>(m_search.get()));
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
    // The first filling starts the undo history after the joining.
    beginChangeStep(model, m_uses == 0);
    m_inStep = true;
    model->lockControllers();
    try {
        fill(copies);
    } catch (...) {
        model->unlockControllers();
        throw;
    }
    model->unlockControllers();
    storePdf(model, pdfPath);
    m_inStep = false;
    // Back as built: as many places as built (the next filling checks each).
    const bool back = undoChangeStep(model) && m_searchable->findAll(m_places)->getCount() == m_total;
    if (back)
        setUnmodified(model);
    m_spent = !back || ++m_uses >= kMaxUses;
}

// Each place filled by Writer's replace, as a copy alone is filled: the
// value takes the look of the place's first character (a text set into a
// found range would take the look of the text before it, and Writer would
// lay the line out otherwise). Each place has a search of its own; the
// count each replaces is checked against the count built.
void FilledBatch::fill(const QList<QList<platform::Replacement>>& copies)
{
    // A value every copy shares (the year, the term, the award) is put into
    // all places of its find text by one replace. The replace text of a
    // regular expression gives \, & and $ meanings of their own, so a value
    // with any of them, or a control character, goes place by place.
    std::vector<bool> shared(m_findSearches.size(), false);
    for (size_t find = 0; find < m_findSearches.size(); ++find) {
        FindSearch& all = m_findSearches[find];
        const QString& value = copies.front().at(qsizetype(find)).replacement;
        const bool plain =
            std::ranges::none_of(value, [](QChar c) { return c == u'\\' || c == u'&' || c == u'$' || c.unicode() < 0x20; });
        shared[find] = all.count > 0 && plain && std::ranges::all_of(copies, [&](const QList<platform::Replacement>& copy) {
                           return copy.at(qsizetype(find)).replacement == value;
                       });
        if (shared[find] && all.kept.replaceAllWith(m_replaceable, value) != all.count)
            throw std::runtime_error("the joined document is not as it was built");
    }
    for (PlaceSearch& place : m_placeSearches) {
        if (shared[size_t(place.find)])
            continue;
        // The same class, year or award as the batch before costs no call.
        const QString& value = copies.at(place.copy).at(place.find).replacement;
        if (place.kept.replaceAllWith(m_replaceable, value) != place.count)
            throw std::runtime_error("the joined document is not as it was built");
    }
}

}  // namespace vorvel::office
