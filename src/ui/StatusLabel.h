#pragma once

#include "core/platform/StatusLine.h"

#include <QLabel>

namespace vorvel {

// The line under the grid that tells how the last run went.
class StatusLabel : public QLabel, public StatusLine {
    Q_OBJECT

public:
    explicit StatusLabel(QWidget* parent = nullptr);
    void showStatus(const QString& line) override;
};

}  // namespace vorvel
