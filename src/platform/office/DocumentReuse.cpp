/*
 * Small helpers over a loaded Writer model: reading its body and shape text together, grouping
 * edits into one undo step that can be rolled back, reading and writing print and editing
 * properties, and the modified flag. Each call queries the interface it needs with
 * UNO_QUERY_THROW, so a model lacking it throws to the caller instead of yielding a default.
 * beginChangeStep must come before undoChangeStep, which closes the undo context the former
 * opened.
 */
#include "DocumentReuse.h"

#include "ShapeTextReplacer.h"
#include "WriterTextCopy.h"

#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/document/XUndoManager.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QDate>
#include <QFile>
#include <QTime>

using namespace css;
using css::uno::Any;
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

QDateTime toQDateTime(const util::DateTime& value)
{
    // A zero year marks a date the properties never held; it becomes a null QDateTime rather than
    // an invalid calendar date.
    if (value.Year == 0)
        return {};
    // NanoSeconds scale to milliseconds by integer division, e.g. 250,000,000 ns gives 250 ms;
    // anything below a millisecond is dropped.
    return QDateTime(QDate(value.Year, value.Month, value.Day),
                     QTime(value.Hours, value.Minutes, value.Seconds, int(value.NanoSeconds / 1000000)));
}

}  // namespace

std::optional<LoadedText> readLoadedText(const Reference<frame::XModel>& model)
{
    WriterTextCopy writer;
    writer.load(model);
    ShapeTextReplacer shapes(model, std::nullopt);
    shapes.readText();
    // Either part unread means no LoadedText at all, never a half-filled one.
    if (!writer.parts() || !shapes.initialText())
        return std::nullopt;
    return LoadedText{*writer.parts(), *shapes.initialText()};
}

void beginChangeStep(const Reference<frame::XModel>& model, bool clearHistory)
{
    const Reference<document::XUndoManager> undo = undoManager(model);
    if (clearHistory)
        undo->clear();
    undo->enterUndoContext(ascii("Vorvel"));
}

bool undoChangeStep(const Reference<frame::XModel>& model)
{
    const Reference<document::XUndoManager> undo = undoManager(model);
    undo->leaveUndoContext();
    // A step without changes leaves nothing to undo.
    if (undo->isUndoPossible())
        undo->undo();
    // True once nothing is left to undo: after beginChangeStep(model, true) the single step undone
    // empties the history, while earlier steps kept by clearHistory false leave it false.
    return !undo->isUndoPossible();
}

PrintStamp readPrintStamp(const Reference<frame::XModel>& model)
{
    const Reference<document::XDocumentProperties> properties = documentProperties(model);
    return {properties->getPrintDate(), properties->getPrintedBy()};
}

void writePrintStamp(const Reference<frame::XModel>& model, const PrintStamp& stamp)
{
    const Reference<document::XDocumentProperties> properties = documentProperties(model);
    properties->setPrintDate(stamp.date);
    properties->setPrintedBy(stamp.by);
}

void restartEditingClock(const Reference<frame::XModel>& model, const QString& scratchPath)
{
    // Writes a plain-text copy to scratchPath, overwriting any file there, then deletes the copy;
    // the model is not stored to its own file.
    Reference<frame::XStorable>(model, UNO_QUERY_THROW)
        ->storeToURL(fileUrl(scratchPath), properties({
                                               property("FilterName", Any(ascii("Text"))),
                                               property("Overwrite", Any(true)),
                                           }));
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
