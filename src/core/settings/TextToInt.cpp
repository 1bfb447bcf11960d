#include "TextToInt.h"

namespace vorvel {

int textToInt(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    qsizetype i = 0;
    if (trimmed.at(0) == u'+' || trimmed.at(0) == u'-')
        ++i;
    if (i == trimmed.size())
        return 0;
    for (qsizetype j = i; j < trimmed.size(); ++j)
        if (trimmed.at(j) < u'0' || trimmed.at(j) > u'9')
            return 0;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace vorvel
