#pragma once

#include "core/platform/PreviewPresenter.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace vorvel {

namespace platform {
class Dialogs;
class Shell;
}  // namespace platform

// The program's own preview: a picture of the certificate's first page, and a
// button that opens the saved copy in the desktop's office program. One
// window serves every preview, so previews never pile up.
class PreviewWindow : public QWidget, public PreviewPresenter {
    Q_OBJECT

public:
    PreviewWindow(platform::Shell& shell, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    void showPreview(const QString& copyPath, const QString& pageImagePath) override;
    QString copyPath() const { return m_copyPath; }
    void openCopy();

private:
    platform::Shell& m_shell;
    platform::Dialogs& m_dialogs;
    QString m_copyPath;
    QLabel* m_page;
    QLabel* m_caption;
    QScrollArea* m_scroll;
    QPushButton* m_open;
};

}  // namespace vorvel
