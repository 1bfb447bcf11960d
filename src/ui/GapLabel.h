#pragma once

#include <QLabel>

namespace vorvel {

// A caption with a run of spaces that another control sits in, such as
// "照片名为第           项" around the naming box. The text after the spaces
// is drawn from gapEnd on, so it clears the control whatever the width of
// a space in the font; text() stays the caption as written.
class GapLabel : public QLabel {
public:
    explicit GapLabel(QWidget* parent = nullptr);

    // Where the text after the spaces starts, in the label's coordinates.
    void setGapEnd(int x);
    int gapEnd() const { return m_gapEnd; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_gapEnd = 0;
};

}  // namespace vorvel
