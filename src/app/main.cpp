#include "MainWindow.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "settings/ProgramFolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorvel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));

    vorvel::platform::QtDialogs dialogs;
    vorvel::platform::QtClipboard clipboard;
    vorvel::platform::QtShell shell;
    vorvel::platform::CupsPrinters printers;
    const QString folder = vorvel::programFolder(QApplication::arguments(), QApplication::applicationDirPath());

    vorvel::MainWindow window(folder, {dialogs, clipboard, shell, printers});
    dialogs.setParentWindow(&window);
    window.show();
    window.onCreated();
    app.exec();
    return 0;
}
