#pragma once

#include "core/platform/PreviewPresenter.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

namespace vorvel::test {

class FakePreview : public PreviewPresenter {
public:
    void showPreview(const QString& copyPath, const QString& pageImagePath, const QString& note = {}) override
    {
        shown.append(copyPath);
        images.append(pageImagePath);
        notes.append(note);
        // As a window does, the picture is read while it is shown.
        QFile picture(pageImagePath);
        pictures.append(picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray());
    }
    QStringList shown;
    QStringList images;
    QStringList notes;
    QList<QByteArray> pictures;
};

}  // namespace vorvel::test
