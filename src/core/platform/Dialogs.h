#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace vorvel::platform {

// One entry of a file dialog's type list, e.g. {"*.doc", {"*.doc"}}.
struct FileFilter {
    QString description;
    QStringList patterns;
};

// Modal boxes and file dialogs. Boxes carry no title of the program's own.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Information box with a single OK button.
    virtual void information(const QString& text) = 0;
    // Box with Yes and No; true when the operator answered Yes.
    virtual bool question(const QString& text) = 0;
    // Open-file dialog; the empty text when the operator cancelled.
    virtual QString openFile(const QString& title, const QList<FileFilter>& filters,
                             const QString& startFolder) = 0;
    // Folder-browse dialog; the empty text when the operator cancelled.
    virtual QString browseFolder(const QString& title, const QString& startFolder) = 0;
};

}  // namespace vorvel::platform
