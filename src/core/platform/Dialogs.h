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
    // Information box with a button for one thing to do next, e.g.
    // "重新打印这 2 条", and a button that closes it; true when the operator
    // chose the action. Without a button of that kind: the information box.
    virtual bool offerAction(const QString& text, const QString& action)
    {
        (void)action;
        information(text);
        return false;
    }
    // Open-file dialog; the empty text when the operator cancelled.
    virtual QString openFile(const QString& title, const QList<FileFilter>& filters, const QString& startFolder) = 0;
    // Folder-browse dialog; the empty text when the operator cancelled.
    virtual QString browseFolder(const QString& title, const QString& startFolder) = 0;
};

}  // namespace vorvel::platform
