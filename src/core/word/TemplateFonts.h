#pragma once

#include "core/platform/FontResolver.h"

#include <QString>
#include <QStringList>

namespace vorvel {

// The template's fonts that are not installed and what prints instead, as
// one line for the operator, in the order the template uses them:
// "模板字体替换：华文行楷 → 霞鹜文楷，隶书 → Noto Serif CJK SC". Names differing
// only in case count once; past a handful the line ends in "等 N 种字体".
// Empty when every font is installed.
QString fontSubstitutionLine(const QStringList& templateFonts, platform::FontResolver& fonts);

}  // namespace vorvel
