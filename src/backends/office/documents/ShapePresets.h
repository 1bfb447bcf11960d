#pragma once

#include <QString>

namespace vorvel::office {

// The LibreOffice custom-shape preset that draws what the Office AutoShape of
// the given type number draws. Unknown numbers give the plain rectangle.
QString shapePreset(int autoShapeType);

}  // namespace vorvel::office
