#pragma once

#include "core/platform/Dialogs.h"

#include <cstdio>

namespace vorvel::platform {

// Messages as lines on a stream (standard error); nobody is there to answer,
// so a question is answered No and a file or folder dialog gives nothing.
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(std::FILE* out = stderr)
        : m_out(out)
    {
    }

    void information(const QString& text) override;
    bool question(const QString& text) override;
    QString openFile(const QString& title, const QList<FileFilter>& filters, const QString& startFolder) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;

private:
    std::FILE* m_out;
};

}  // namespace vorvel::platform
