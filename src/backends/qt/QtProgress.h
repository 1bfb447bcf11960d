#pragma once

#include "core/platform/Progress.h"

#include <QPointer>
#include <QProgressDialog>

namespace vorvel::platform {

// A modal progress dialog over the main window, with the button 停止. The
// box stays up after 停止 until the caller finishes, so the window cannot
// start another run meanwhile.
class QtProgress : public Progress {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }

    void start(int total) override;
    void startBusy(const QString& what) override;
    bool advance(int index, const QString& name) override;
    bool stopRequested() const override;
    void finish() override;

private:
    void open(int maximum, const QString& text);
    void requestStop();

    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    int m_total = 0;
    bool m_stopRequested = false;
};

}  // namespace vorvel::platform
