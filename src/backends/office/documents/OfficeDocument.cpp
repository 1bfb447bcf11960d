#include "OfficeDocument.h"

#include "KnownTexts.h"
#include "StoreDocument.h"

#include <com/sun/star/beans/XPropertySet.hpp>

#include <QCryptographicHash>
#include <QFile>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// A wait longer than this between two copies served by one document would
// show in the next copy's editing time; the clock is restarted first.
constexpr qint64 kClockSlackMs = 250;

// Searches kept per document: a roster's columns, each in the spellings
// that occur.
constexpr size_t kMaxSearches = 64;

}  // namespace

void OfficeDocument::prepareReplace(KnownTexts& known)
{
    if (!replaceable.is())
        replaceable.set(model, UNO_QUERY_THROW);
    if (textReady)
        return;
    const KnownText* read = known.find(contentKey);
    if (read)
        text.assign(read->writerText);
    else
        text.load(model);
    // A document serving another copy keeps its shapes as read before.
    if (!shapes) {
        shapes = std::make_unique<ShapeTextReplacer>(model, read ? std::optional(read->shapeText) : std::nullopt);
        if (!read)
            shapes->readText();
    }
    if (!read && text.parts() && shapes->initialText() && !contentKey.isEmpty())
        known.remember({contentKey, *text.parts(), *shapes->initialText()});
    textReady = true;
}

int OfficeDocument::replace(const QString& findText, const QString& replacementText, int& skippedCalls)
{
    int count = 0;
    // Each call to the office costs a round trip over the pipe; the merge
    // makes four passes per column of which usually one can match.
    if (text.mayOccur(findText)) {
        // The layout follows once, when the passes are done.
        if (!locked) {
            model->lockControllers();
            locked = true;
        }
        count = searchFor(findText).kept.replaceAllWith(replaceable, replacementText);
        text.replaced(findText, replacementText, count);
    } else {
        ++skippedCalls;
    }
    return count + shapes->replaceAll(findText, replacementText);
}

int KeptSearch::replaceAllWith(const Reference<util::XReplaceable>& replaceable, const QString& value)
{
    if (value != replacement) {
        search->setReplaceString(toOUString(value));
        replacement = value;
    }
    return replaceable->replaceAll(Reference<util::XSearchDescriptor>(search.get()));
}

OfficeDocument::FindSearch& OfficeDocument::searchFor(const QString& findText)
{
    for (FindSearch& kept : searches) {
        if (kept.findText == findText)
            return kept;
    }
    // A template with very many find texts shares the last search.
    if (searches.size() >= kMaxSearches) {
        FindSearch& shared = searches.back();
        shared.kept.search->setSearchString(toOUString(findText));
        shared.findText = findText;
        return shared;
    }
    FindSearch fresh{findText, {literalReplaceDescriptor(replaceable), QString()}};
    fresh.kept.search->setSearchString(toOUString(findText));
    fresh.kept.search->setReplaceString(rtl::OUString());
    searches.push_back(std::move(fresh));
    return searches.back();
}

void OfficeDocument::settle()
{
    if (!locked)
        return;
    locked = false;
    model->unlockControllers();
}

void OfficeDocument::saveCopy(const QElapsedTimer& clock, const QString& scratchPath)
{
    // Only a modified document's stamps change, and only then does the
    // office restart its editing clock.
    const bool modified = isModified(model);
    if (modified && usedSinceMs - clockStartedMs > kClockSlackMs) {
        restartEditingClock(model, scratchPath);
        clockStartedMs = clock.elapsed();
    }
    storeCopy(model, path);
    if (modified)
        clockStartedMs = clock.elapsed();
}

Reference<util::XReplaceDescriptor> literalReplaceDescriptor(const Reference<util::XReplaceable>& replaceable)
{
    const Reference<util::XReplaceDescriptor> search = replaceable->createReplaceDescriptor();
    const Reference<beans::XPropertySet> options(search, UNO_QUERY_THROW);
    options->setPropertyValue(ascii("SearchCaseSensitive"), Any(true));
    options->setPropertyValue(ascii("SearchRegularExpression"), Any(false));
    options->setPropertyValue(ascii("SearchWords"), Any(false));
    options->setPropertyValue(ascii("SearchSimilarity"), Any(false));
    options->setPropertyValue(ascii("SearchStyles"), Any(false));
    options->setPropertyValue(ascii("SearchBackwards"), Any(false));
    return search;
}

QByteArray contentKeyOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? hash.result() : QByteArray();
}

}  // namespace vorvel::office
