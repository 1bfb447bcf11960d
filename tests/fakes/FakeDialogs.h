#pragma once

#include "core/platform/Dialogs.h"

#include <QStringList>
#include <deque>

namespace vorvel::test {

// Records every box and dialog; answers from queues the test fills.
class FakeDialogs : public platform::Dialogs {
public:
    struct FileRequest {
        QString title;
        QList<platform::FileFilter> filters;
        QString startFolder;
    };

    void information(const QString& text) override { messages.append(text); }
    bool question(const QString& text) override;
    // Recorded among the messages too; the action is chosen from offerAnswers.
    bool offerAction(const QString& text, const QString& action) override;
    QString openFile(const QString& title, const QList<platform::FileFilter>& filters, const QString& startFolder) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;

    QStringList messages;               // information boxes, in order
    QStringList questions;              // Yes/No boxes, in order
    std::deque<bool> answers;           // next Yes/No answers; No when empty
    QStringList offers;                 // the actions offered, in order
    std::deque<bool> offerAnswers;      // next choices of the action; closed when empty
    std::deque<QString> fileAnswers;    // next open-file results; cancel when empty
    std::deque<QString> folderAnswers;  // next folder results; cancel when empty
    QList<FileRequest> fileRequests;
    QList<FileRequest> folderRequests;
};

}  // namespace vorvel::test
