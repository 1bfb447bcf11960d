#pragma once

#include "core/platform/FontResolver.h"

#include <QMap>
#include <QStringList>

namespace vorvel::test {

// Fonts of an imagined computer: the installed ones print themselves, the
// others print as mapped; every question is recorded.
class FakeFontResolver : public platform::FontResolver {
public:
    QStringList installed;
    QMap<QString, QString> printsAs;
    QStringList asked;

    platform::FontMatch resolve(const QString& fontName) override
    {
        asked.append(fontName);
        if (installed.contains(fontName))
            return {true, fontName};
        return {false, printsAs.value(fontName)};
    }
};

}  // namespace vorvel::test
