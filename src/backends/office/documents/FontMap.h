#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which installed faces print for the font names of Windows templates. The
// office reads the map as a fontconfig configuration of its own, so a font
// installed under the Windows name (for instance in ~/.local/share/fonts)
// still prints itself, and the user's own fontconfig preferences come first.
namespace vorvel::office::fonts {

enum class Weight { AsAsked, Light, Bold };

struct Mapping {
    QStringList windowsNames;
    QStringList families;  // in order of preference; the first installed prints
    Weight weight = Weight::AsAsked;
};

const QList<Mapping>& fontMap();

// The fontconfig configuration: the map, then the configuration fontconfig
// would read without it (the system's, which includes the user's).
QString configurationText(const QString& defaultConfiguration);

// Writes the configuration into the office profile folder (only when it
// changed) and returns its path; empty when it cannot be written.
QString writeConfiguration(const QString& profileFolder);

// The language fontconfig assumes for text whose language is not marked:
// simplified Chinese, so Chinese text takes the SC member of a CJK family.
QString defaultFontLanguage();

}  // namespace vorvel::office::fonts
