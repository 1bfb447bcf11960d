#pragma once

#include "DocumentEngine.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorvel::platform {

// What the office draws of a finished copy.
enum class Drawing {
    Pdf,               // the whole document, as a printer is sent it
    FirstPagePicture,  // a PNG of the first page, for a preview
};

// Everything the office needs for one certificate, decided beforehand on the
// GUI thread: the office side reads no settings and asks nobody. Immutable
// once made, so it crosses to the office thread as a value.
struct RecordJob {
    // Copied to copyPath first, then filled. Empty: copyPath is a copy saved
    // before, drawn as it is (photo and all) without being changed.
    QString templatePath;
    QString copyPath;
    // In this order, each over the whole document.
    QList<Replacement> replacements;
    // The photo's shape on the first page; none: no photo.
    std::optional<PictureShape> photo;
    Drawing drawing = Drawing::Pdf;
    // A fresh private file, made for this job, that the drawing goes into.
    QString drawingPath;
    int pictureWidth = 0;  // FirstPagePicture: the picture's width in pixels
    // The copy stays open in the office after the job (a preview), until
    // the next job or until it is let go.
    bool keepOpen = false;
};

// What one job produced.
struct Produced {
    QString copyPath;
    // The drawing, owned by the caller from now on. Empty when a preview's
    // picture could not be drawn: the copy is there to be opened all the same.
    QString drawingPath;
};

}  // namespace vorvel::platform
