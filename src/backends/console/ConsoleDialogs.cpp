/*
 * Dialogs on a stream: each message becomes one flushed line, a question is printed with its No
 * answer appended and returns false, and file or folder pickers return empty.
 */
#include "ConsoleDialogs.h"

namespace vorvel::platform {

void ConsoleDialogs::information(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

bool ConsoleDialogs::question(const QString& text)
{
    information(text + QStringLiteral("（否）"));
    return false;
}

QString ConsoleDialogs::openFile(const QString&, const QList<FileFilter>&, const QString&) { return {}; }

QString ConsoleDialogs::browseFolder(const QString&, const QString&) { return {}; }

}  // namespace vorvel::platform
