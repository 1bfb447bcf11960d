#include "PreviewDelivery.h"

#include "core/platform/PreviewPresenter.h"

#include <QFile>

namespace vorvel {

PreviewDelivery::PreviewDelivery(PreviewPresenter* presenter, QString note)
    : m_presenter(presenter)
    , m_note(std::move(note))
{
}

Result<> PreviewDelivery::deliver(const RunRecord&, const platform::Produced& produced)
{
    if (m_presenter)
        m_presenter->showPreview(produced.copyPath, produced.drawingPath, m_note);
    // Read by now: the picture was only drawn to be shown.
    if (!produced.drawingPath.isEmpty())
        QFile::remove(produced.drawingPath);
    return {};
}

}  // namespace vorvel
