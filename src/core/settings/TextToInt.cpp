#include "TextToInt.h"

namespace vorvel {

int textToInt(const QString& text)
{
    // toInt in the C locale takes only ASCII digits with an optional sign,
    // and refuses what does not fit an int.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace vorvel
