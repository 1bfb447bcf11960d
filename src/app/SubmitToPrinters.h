#pragma once

#include "core/platform/Printers.h"
#include "backends/office/OfficeDocumentEngine.h"
#include "core/printing/PrintJobQueue.h"

namespace vorvel::office {

// The engine's PDF jobs go to the printers through a queue that sends them on
// a thread of its own; failures come from the queue's finish().
inline OfficeDocumentEngine::PdfSubmitter submitThrough(PrintJobQueue& queue)
{
    return [&queue](const QString& printer, const QString& pdf, const QString& title, QString*) {
        queue.submit(printer, pdf, title);
        return true;
    };
}

// What a queue sends with: a printers object of the queue's own, since it is
// used on the queue's thread.
inline PrintJobQueue::Send sendWith(platform::Printers& printers)
{
    return [&printers](const QString& printer, const QString& pdf, const QString& title, QString* error) {
        if (printers.printFile(printer, pdf, title))
            return true;
        *error = printers.lastError();
        return false;
    };
}

}  // namespace vorvel::office
