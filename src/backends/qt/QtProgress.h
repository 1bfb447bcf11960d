#pragma once

#include "core/platform/Progress.h"

#include <QPointer>
#include <QProgressDialog>

namespace vorvel::platform {

// A modal progress dialog with a cancel button, over the main window.
class QtProgress : public Progress {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }

    void start(int total) override;
    bool advance(int index, const QString& name) override;
    void finish() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    int m_total = 0;
};

}  // namespace vorvel::platform
