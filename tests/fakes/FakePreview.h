#pragma once

#include "core/platform/PreviewPresenter.h"

#include <QStringList>

namespace vorvel::test {

class FakePreview : public PreviewPresenter {
public:
    void showPreview(const QString& copyPath, const QString& pageImagePath, const QString& note = {}) override
    {
        shown.append(copyPath);
        images.append(pageImagePath);
        notes.append(note);
    }
    QStringList shown;
    QStringList images;
    QStringList notes;
};

}  // namespace vorvel::test
