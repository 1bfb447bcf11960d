#pragma once

#include "OfficeDocumentEngine.h"
#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/DateTime.hpp>

#include <QString>
#include <QStringList>
#include <vector>

// What lets one loaded document serve copy after copy of a template: its
// changes for one copy are undone in one step, and it is checked to be back
// as loaded before it serves the next copy.
namespace vorvel::office {

// All of a document's text, read in few calls: the texts Writer's replace-all
// searches (see searchedTexts), the drawing shapes' texts, and how many text
// frames, notes and shapes there are. The pieces are found once; each read
// then costs one call per piece.
class DocumentTextProbe {
public:
    explicit DocumentTextProbe(const css::uno::Reference<css::frame::XModel>& model);
    QStringList read() const;

private:
    std::vector<css::uno::Reference<css::text::XText>> m_texts;
    css::uno::Reference<css::container::XNameAccess> m_frames;
    css::uno::Reference<css::container::XIndexAccess> m_footnotes;
    css::uno::Reference<css::container::XIndexAccess> m_endnotes;
    css::uno::Reference<css::container::XIndexAccess> m_drawPage;
};

// Starts the step that holds all changes for one copy. With clearHistory the
// undo stack is emptied first, so the step is all there is to undo.
void beginChangeStep(const css::uno::Reference<css::frame::XModel>& model, bool clearHistory);
// Ends the step and undoes it. False when something else is left to undo.
bool undoChangeStep(const css::uno::Reference<css::frame::XModel>& model);

// A modified document's editing time grows, at each store, by the time since
// the office last stored or loaded it. Storing a throwaway plain-text copy
// restarts that clock, so a document kept loaded between copies does not
// count the wait.
void restartEditingClock(const css::uno::Reference<css::frame::XModel>& model, const QString& scratchPath);

bool isModified(const css::uno::Reference<css::frame::XModel>& model);
void setUnmodified(const css::uno::Reference<css::frame::XModel>& model);

// The revision and time stamps of the document's properties.
DocumentStamp readDocumentStamp(const css::uno::Reference<css::frame::XModel>& model);

}  // namespace vorvel::office
