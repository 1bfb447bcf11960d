/*
 * Draws a caption that has a run of spaces as two pieces: the text before the first space at the
 * left of the contents, and the text after the run shifted right by the gap end. The control that
 * sits in the gap is never overdrawn.
 */
#include "GapLabel.h"

#include <QPainter>
#include <QStyle>

namespace vorvel {

GapLabel::GapLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text matches what paintEvent draws with drawItemText, so the caption is never read as
    // rich text.
    setTextFormat(Qt::PlainText);
}

void GapLabel::setGapEnd(int x)
{
    m_gapEnd = x;
    // Repaints so a new gap end takes effect at once.
    update();
}

void GapLabel::paintEvent(QPaintEvent* event)
{
    const QString caption = text();
    const qsizetype gapStart = caption.indexOf(u' ');
    // With no space there is no gap, and the label paints as a plain QLabel.
    if (gapStart < 0) {
        QLabel::paintEvent(event);
        return;
    }
    qsizetype afterGap = gapStart;
    while (afterGap < caption.size() && caption.at(afterGap) == u' ')
        ++afterGap;

    QPainter painter(this);
    const QRect area = contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), caption.left(gapStart), foregroundRole());
    // The gap end is measured from the left of contentsRect(), so the second piece starts there
    // whatever the spaces measure.
    style()->drawItemText(&painter, area.adjusted(m_gapEnd, 0, 0, 0), flags, palette(), isEnabled(), caption.mid(afterGap),
                          foregroundRole());
}

}  // namespace vorvel
