#pragma once

#include "Delivery.h"

#include <QString>

namespace vorvel {

class PreviewPresenter;

// A run's certificates shown in the preview window, one after the other:
// the picture of the first page, and the copy kept open on the first office.
class PreviewDelivery final : public Delivery {
public:
    // No presenter: the previews are made but not shown. `note` is the
    // window's line about the template as a whole.
    PreviewDelivery(PreviewPresenter* presenter, QString note);

    static constexpr OutputPolicy kPolicy{
        .drawing = platform::Drawing::FirstPagePicture, .keepOpen = true, .sharesOffices = false, .drawsTogether = false};
    OutputPolicy policy() const override { return kPolicy; }
    Result<> deliver(const RunRecord& record, const platform::Produced& produced) override;

private:
    PreviewPresenter* m_presenter;
    QString m_note;
};

}  // namespace vorvel
