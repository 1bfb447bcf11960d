#include "ShapePresets.h"

#include <QHash>

namespace vorvel::office {

QString shapePreset(int autoShapeType)
{
    // Office AutoShape type → LibreOffice preset. The mso-spt names are the
    // geometries LibreOffice imports Word's shapes of those kinds as.
    static const QHash<int, QString> presets = {
        {1, QStringLiteral("rectangle")},
        {2, QStringLiteral("parallelogram")},
        {3, QStringLiteral("trapezoid")},
        {4, QStringLiteral("diamond")},
        {5, QStringLiteral("round-rectangle")},
        {6, QStringLiteral("octagon")},
        {7, QStringLiteral("isosceles-triangle")},
        {8, QStringLiteral("right-triangle")},
        {9, QStringLiteral("ellipse")},
        {10, QStringLiteral("hexagon")},
        {12, QStringLiteral("pentagon")},
        {13, QStringLiteral("can")},
        {14, QStringLiteral("cube")},
        {15, QStringLiteral("quad-bevel")},
        {17, QStringLiteral("smiley")},
        {18, QStringLiteral("ring")},
        {21, QStringLiteral("heart")},
        {23, QStringLiteral("sun")},
        {24, QStringLiteral("moon")},
        {25, QStringLiteral("mso-spt19")},  // arc
        {28, QStringLiteral("mso-spt21")},  // plaque
        {52, QStringLiteral("chevron")},
        {89, QStringLiteral("bang")},  // explosion
        {92, QStringLiteral("star5")},
        {93, QStringLiteral("star8")},
        {97, QStringLiteral("mso-spt54")},    // ribbon, middle raised
        {99, QStringLiteral("mso-spt108")},   // curved ribbon, bent up
        {100, QStringLiteral("mso-spt107")},  // curved ribbon, bent down
        {101, QStringLiteral("vertical-scroll")},
        {102, QStringLiteral("horizontal-scroll")},
        {103, QStringLiteral("mso-spt64")},   // wave
        {104, QStringLiteral("mso-spt188")},  // double wave
        {137, QStringLiteral("mso-spt17")},   // balloon
    };
    return presets.value(autoShapeType, QStringLiteral("rectangle"));
}

}  // namespace vorvel::office
