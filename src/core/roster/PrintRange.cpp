#include "PrintRange.h"

namespace vorvel {

void PrintRange::setFirstText(const QString& text)
{
    if (text != m_first) {
        m_first = text;
        Q_EMIT firstTextChanged(m_first);
    }
    // Every edit of the first box, the same text typed again included.
    followStart();
}

void PrintRange::setLastText(const QString& text)
{
    if (text == m_last)
        return;
    m_last = text;
    Q_EMIT lastTextChanged(m_last);
}

void PrintRange::followStart() { setLastText(m_first); }

void PrintRange::setSingle(const QString& text)
{
    setFirstText(text);
    setLastText(m_first);
}

void PrintRange::selectGridRow(int row)
{
    if (row > 0)
        setSingle(QString::number(row));
}

}  // namespace vorvel
