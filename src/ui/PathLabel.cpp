/*
 * Keeps the whole path as the label's text and tooltip and shortens it only when painting: a path
 * that fits is drawn by QLabel as usual, and a longer one is elided in the middle to the contents
 * width and drawn left-aligned on one line.
 */
#include "PathLabel.h"

#include <QPainter>
#include <QStyle>

namespace vorvel {

PathLabel::PathLabel(QWidget* parent)
    : QLabel(parent)
{
    // A folder may be named like markup; it is never read as such.
    setTextFormat(Qt::PlainText);
}

void PathLabel::setPath(const QString& path)
{
    setText(path);
    setToolTip(path);
}

void PathLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace vorvel
