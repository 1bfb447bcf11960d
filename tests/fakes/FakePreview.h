#pragma once

#include "core/platform/PreviewPresenter.h"

#include <QStringList>

namespace vorvel::test {

class FakePreview : public PreviewPresenter {
public:
    void showPreview(const QString& copyPath, const QString& pageImagePath) override
    {
        shown.append(copyPath);
        images.append(pageImagePath);
    }
    QStringList shown;
    QStringList images;
};

}  // namespace vorvel::test
