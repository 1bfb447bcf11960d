/*
 * Lets one loaded document serve copy after copy. DocumentTextProbe snapshots all of the
 * document's text so that a later read can be compared with it. beginChangeStep and undoChangeStep
 * wrap one copy's changes in a single undo context and undo it. The remaining helpers read or
 * reset the modified flag and the document stamps. beginChangeStep must come before
 * undoChangeStep, since the latter leaves the context the former entered.
 */
#include "DocumentReuse.h"

#include "DocumentTexts.h"
#include "StoreDocument.h"
#include "WriterTextCopy.h"

#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/document/XUndoManager.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QDate>
#include <QFile>
#include <QTime>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

Reference<document::XUndoManager> undoManager(const Reference<frame::XModel>& model)
{
    return Reference<document::XUndoManagerSupplier>(model, UNO_QUERY_THROW)->getUndoManager();
}

Reference<document::XDocumentProperties> documentProperties(const Reference<frame::XModel>& model)
{
    return Reference<document::XDocumentPropertiesSupplier>(model, UNO_QUERY_THROW)->getDocumentProperties();
}

// A zero year marks a date never set and gives a null QDateTime. Nanoseconds become milliseconds,
// so 250000000 ns gives 250 ms.
QDateTime toQDateTime(const util::DateTime& value)
{
    if (value.Year == 0)
        return {};
    // Only compared, never shown: kept as written, without the local time
    // zone (reading that from several offices' threads at once races).
    return QDateTime(QDate(value.Year, value.Month, value.Day),
                     QTime(value.Hours, value.Minutes, value.Seconds, int(value.NanoSeconds / 1000000)), Qt::UTC);
}

}  // namespace

// Every piece is found once here. Each query throws if the model lacks the interface, so a
// document without frames, notes or a draw page fails at construction. Shape texts are appended
// after the searched texts.
DocumentTextProbe::DocumentTextProbe(const Reference<frame::XModel>& model)
    : m_texts(searchedTexts(model))
    , m_frames(Reference<text::XTextFramesSupplier>(model, UNO_QUERY_THROW)->getTextFrames())
    , m_footnotes(Reference<text::XFootnotesSupplier>(model, UNO_QUERY_THROW)->getFootnotes())
    , m_endnotes(Reference<text::XEndnotesSupplier>(model, UNO_QUERY_THROW)->getEndnotes())
    , m_drawPage(Reference<drawing::XDrawPageSupplier>(model, UNO_QUERY_THROW)->getDrawPage(), UNO_QUERY_THROW)
{
    for (const Reference<text::XText>& text : drawingShapeTexts(model))
        m_texts.push_back(text);
}

// The first entry counts frames, footnotes, endnotes and draw-page shapes, for example "1 2 0 3".
// One string per text follows in construction order, so two reads are equal only when the counts
// and every text match.
QStringList DocumentTextProbe::read() const
{
    // A frame, note or shape added since would not be among the pieces.
    QStringList parts = {QStringLiteral("%1 %2 %3 %4")
                             .arg(m_frames->getElementNames().getLength())
                             .arg(m_footnotes->getCount())
                             .arg(m_endnotes->getCount())
                             .arg(m_drawPage->getCount())};
    for (const Reference<text::XText>& text : m_texts)
        parts.append(toQString(text->getString()));
    return parts;
}

void beginChangeStep(const Reference<frame::XModel>& model, bool clearHistory)
{
    const Reference<document::XUndoManager> undo = undoManager(model);
    if (clearHistory)
        undo->clear();
    // The context stays open until undoChangeStep leaves it, so every change recorded meanwhile
    // joins this one step.
    undo->enterUndoContext(ascii("Vorvel"));
}

bool undoChangeStep(const Reference<frame::XModel>& model)
{
    const Reference<document::XUndoManager> undo = undoManager(model);
    undo->leaveUndoContext();
    // A step without changes leaves nothing to undo.
    if (undo->isUndoPossible())
        undo->undo();
    // True only when nothing is left to undo. With a cleared history, that means this step was the
    // only entry.
    return !undo->isUndoPossible();
}

void restartEditingClock(const Reference<frame::XModel>& model, const QString& scratchPath)
{
    // The plain-text store writes a scratch file that is deleted at once; only the store's effect
    // on the clock matters.
    storeTo(model, scratchPath, QStringLiteral("Text"));
    QFile::remove(scratchPath);
}

bool isModified(const Reference<frame::XModel>& model)
{
    return Reference<util::XModifiable>(model, UNO_QUERY_THROW)->isModified();
}

void setUnmodified(const Reference<frame::XModel>& model)
{
    Reference<util::XModifiable>(model, UNO_QUERY_THROW)->setModified(false);
}

DocumentStamp readDocumentStamp(const Reference<frame::XModel>& model)
{
    const Reference<document::XDocumentProperties> properties = documentProperties(model);
    DocumentStamp stamp;
    stamp.editingCycles = properties->getEditingCycles();
    stamp.editingSeconds = properties->getEditingDuration();
    stamp.modified = toQDateTime(properties->getModificationDate());
    stamp.printed = toQDateTime(properties->getPrintDate());
    return stamp;
}

}  // namespace vorvel::office
