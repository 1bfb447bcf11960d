#pragma once

#include "DocumentReuse.h"
#include "ShapeTextReplacer.h"
#include "WriterTextCopy.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vorvel::office {

class KnownTexts;

// A search kept for replace after replace, with the text it replaces with
// now: the same value again costs no call to set.
struct KeptSearch {
    css::uno::Reference<css::util::XReplaceDescriptor> search;
    QString replacement;
    // Replaces every match with value; returns how many there were.
    int replaceAllWith(const css::uno::Reference<css::util::XReplaceable>& replaceable, const QString& value);
};

// A document the engine holds loaded in the office, with the copies of its
// text that spare round trips and what lets it serve the next copy of its
// template (see DocumentPool).
struct OfficeDocument {
    quint64 id = 0;
    QString path;        // the file it stands for and is saved to
    QString loadedPath;  // the file the office loaded it from, claimed in OfficeClients
    css::uno::Reference<css::frame::XModel> model;
    css::uno::Reference<css::util::XReplaceable> replaceable;
    // A search of its own per find text, kept while the document serves copy
    // after copy: each replace then costs one call, or two when its value
    // differs from the last copy's.
    struct FindSearch {
        QString findText;
        KeptSearch kept;
    };
    std::vector<FindSearch> searches;
    std::unique_ptr<ShapeTextReplacer> shapes;
    WriterTextCopy text;
    bool textReady = false;  // text and shapes set up for this copy
    QByteArray contentKey;   // digest of the file's bytes when opened
    std::unique_ptr<DocumentTextProbe> probe;
    QStringList loadedText;     // the probe's reading right after loading
    bool reusable = false;      // this copy's changes are one undo step away
    bool locked = false;        // controllers locked while replacing
    int uses = 1;               // copies served
    qint64 usedSinceMs = 0;     // when this copy began
    qint64 clockStartedMs = 0;  // when the office last restarted its editing clock

    // Sets up the search and the copies of the text that spare round trips;
    // the text of a file read before comes from known.
    void prepareReplace(KnownTexts& known);
    // Replaces every occurrence, literally; returns how many there were.
    // Counts in skippedCalls the call to the office the copy of the text
    // made needless.
    int replace(const QString& findText, const QString& replacement, int& skippedCalls);
    FindSearch& searchFor(const QString& findText);
    // Ends the lock of the replace passes before anything that needs the layout.
    void settle();
    // Saves the copy to path, in the format its name says; the document
    // stays as it is, where it came from, and its properties keep their
    // loaded revision and times for the next copy. The copy's editing time
    // counts from usedSinceMs on clock; scratchPath is a file the office may
    // write to restart its editing clock.
    void saveCopy(const QElapsedTimer& clock, const QString& scratchPath);
};

// A descriptor for Writer's replace that takes its search text literally and
// case-sensitively.
css::uno::Reference<css::util::XReplaceDescriptor> literalReplaceDescriptor(
    const css::uno::Reference<css::util::XReplaceable>& replaceable);

// The digest of a file's bytes, which tells documents opened from the same
// bytes; empty when the file cannot be read.
QByteArray contentKeyOf(const QString& path);

}  // namespace vorvel::office
