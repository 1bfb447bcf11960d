#pragma once

#include "core/platform/PreviewPresenter.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace vorvel {

namespace platform {
class Dialogs;
class Shell;
}  // namespace platform

// The program's own preview: a picture of the certificate's first page, a
// button that prints the certificate shown (打印这张) and one that opens the
// saved copy in the desktop's office program. One window serves every
// preview, so previews never pile up.
class PreviewWindow : public QWidget, public PreviewPresenter {
    Q_OBJECT

public:
    using PrintCopy = std::function<void(const QString& copyPath)>;

    PreviewWindow(platform::Shell& shell, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    void showPreview(const QString& copyPath, const QString& pageImagePath, const QString& note = {}) override;
    QString copyPath() const { return m_copyPath; }
    void openCopy();
    // What 打印这张 does with the copy shown.
    void setPrintCopy(PrintCopy print) { m_printCopy = std::move(print); }
    void printCopy();

private:
    platform::Shell& m_shell;
    platform::Dialogs& m_dialogs;
    QString m_copyPath;
    QLabel* m_page;
    QLabel* m_caption;
    QLabel* m_note;
    QScrollArea* m_scroll;
    QPushButton* m_open;
    QPushButton* m_print;
    PrintCopy m_printCopy;
};

}  // namespace vorvel
