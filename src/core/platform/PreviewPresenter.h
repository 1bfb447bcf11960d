#pragma once

#include <QString>

namespace vorvel {

// Shows a previewed certificate to the operator: the saved copy and a picture
// of its first page. Each new preview takes the place of the one before.
class PreviewPresenter {
public:
    virtual ~PreviewPresenter() = default;
    virtual void showPreview(const QString& copyPath, const QString& pageImagePath) = 0;
};

}  // namespace vorvel
