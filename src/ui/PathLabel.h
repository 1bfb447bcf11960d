#pragma once

#include <QLabel>

namespace vorvel {

// A one-line label that shows a path. A path too long for the label is
// shown shortened in the middle, the whole path on hover; text() stays the
// whole path.
class PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorvel
