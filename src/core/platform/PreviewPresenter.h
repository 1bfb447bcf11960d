#pragma once

#include <QString>

namespace vorvel {

// Shows a previewed certificate to the operator: the saved copy and a picture
// of its first page. Each new preview takes the place of the one before.
class PreviewPresenter {
public:
    virtual ~PreviewPresenter() = default;
    // `note` is one line about the certificate as a whole (which of the
    // template's fonts print in another face); empty when there is none.
    // The picture is read during the call: it is removed afterwards.
    virtual void showPreview(const QString& copyPath, const QString& pageImagePath, const QString& note = {}) = 0;
};

}  // namespace vorvel
