#pragma once

#include <QByteArray>

namespace vorvel::test {

// A white A4 page as an 8-bit grey PNG, widthPixels wide.
QByteArray whitePagePng(int widthPixels);
// The width a PNG's header gives; 0 when the bytes are no PNG.
int pngWidth(const QByteArray& png);

}  // namespace vorvel::test
