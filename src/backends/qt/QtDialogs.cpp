/*
 * Shows Qt message boxes and file dialogs, each parented by parent(): the active modal window when
 * one is up, else the window given to setParentWindow. The file dialogs take filters turned into
 * Qt's filter string by qtFilter.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vorvel::platform {

QWidget* QtDialogs::parent() const
{
    // Preferring the modal window keeps a new box above an open progress box instead of behind it.
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    return m_parent;
}

void QtDialogs::information(const QString& text)
{
    // The boxes carry no title of the program's own.
    QMessageBox::information(parent(), QString(), text, QMessageBox::Ok);
}

bool QtDialogs::question(const QString& text)
{
    return QMessageBox::question(parent(), QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtDialogs::offerAction(const QString& text, const QString& action)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::NoButton, parent());
    QPushButton* act = box.addButton(action, QMessageBox::AcceptRole);
    // Closing the box by Esc or its frame means no.
    box.setEscapeButton(box.addButton(QStringLiteral("关闭"), QMessageBox::RejectRole));
    box.setDefaultButton(act);
    box.exec();
    // True only for the action button; the close button, Esc and the window frame all give false.
    return box.clickedButton() == act;
}

QString QtDialogs::qtFilter(const QList<FileFilter>& filters)
{
    QStringList lines;
    for (const FileFilter& filter : filters)
        lines.append(filter.description + QStringLiteral(" (") + filter.patterns.join(u' ') + u')');
    return lines.join(QStringLiteral(";;"));
}

QString QtDialogs::openFile(const QString& title, const QList<FileFilter>& filters, const QString& startFolder)
{
    return QFileDialog::getOpenFileName(parent(), title, startFolder, qtFilter(filters));
}

QString QtDialogs::browseFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent(), title, startFolder);
}

}  // namespace vorvel::platform
