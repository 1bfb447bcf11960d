#include "MainWindow.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/office/OfficeDocumentEngine.h"
#include "platform/office/OfficeSettings.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtProgress.h"
#include "platform/qt/QtShell.h"
#include "settings/ProgramFolder.h"
#include "word/WordSession.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorvel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));

    vorvel::platform::QtDialogs dialogs;
    vorvel::platform::QtClipboard clipboard;
    vorvel::platform::QtShell shell;
    vorvel::platform::QtProgress progress;
    vorvel::platform::CupsPrinters printers;
    // The office is found or started by the first merge, not here.
    vorvel::office::OfficeDocumentEngine office(vorvel::office::OfficeSettings::forCurrentUser(),
                                                [&printers] { return printers.defaultPrinter(); });
    vorvel::WordSession session(office);
    const QString folder = vorvel::programFolder(QApplication::arguments(), QApplication::applicationDirPath());

    {
        vorvel::MainWindow window(folder, {dialogs, clipboard, shell, printers, progress}, session);
        dialogs.setParentWindow(&window);
        progress.setParentWindow(&window);
        window.show();
        window.onCreated();
        app.exec();
    }
    // The office keeps running for the next start, as the word processor would.
    session.release();
    return 0;
}
