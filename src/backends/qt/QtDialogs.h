#pragma once

#include "core/platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace vorvel::platform {

// Message boxes and file dialogs of Qt Widgets, modal over the main window.
class QtDialogs : public Dialogs {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }

    void information(const QString& text) override;
    bool question(const QString& text) override;
    bool offerAction(const QString& text, const QString& action) override;
    QString openFile(const QString& title, const QList<FileFilter>& filters, const QString& startFolder) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;

    // "*.doc (*.doc)" lines for QFileDialog.
    static QString qtFilter(const QList<FileFilter>& filters);

private:
    QWidget* parent() const;

    QPointer<QWidget> m_parent;
};

}  // namespace vorvel::platform
