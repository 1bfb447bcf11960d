#include "MainWindow.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/office/OfficeDocumentEngine.h"
#include "platform/office/OfficeSettings.h"
#include "platform/office/SubmitToPrinters.h"
#include "platform/office/OfficeWorkbookReader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtProgress.h"
#include "platform/qt/QtShell.h"
#include "settings/ProgramFolder.h"
#include "word/WordSession.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorvel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    // The program speaks Chinese whatever the locale: Qt's own buttons and
    // file dialogs too.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    vorvel::platform::QtDialogs dialogs;
    vorvel::platform::QtClipboard clipboard;
    vorvel::platform::QtShell shell;
    vorvel::platform::QtProgress progress;
    vorvel::platform::CupsPrinters printers;
    // Printed pages reach CUPS on a thread of their own, with its own client.
    vorvel::platform::CupsPrinters queuePrinters;
    vorvel::PrintJobQueue printJobs(vorvel::office::sendWith(queuePrinters));
    // One office prints and reads workbooks: both find it on the same pipe,
    // and the first merge or import starts it, not the program's start.
    const vorvel::office::OfficeSettings officeSettings = vorvel::office::OfficeSettings::forCurrentUser();
    vorvel::office::OfficeDocumentEngine office(officeSettings, [&printers] { return printers.defaultPrinter(); },
                                                vorvel::office::submitThrough(printJobs));
    vorvel::office::OfficeWorkbookReader workbooks(officeSettings);
    vorvel::WordSession session(office);
    const QString folder = vorvel::programFolder(QApplication::arguments(), QApplication::applicationDirPath());

    {
        vorvel::MainWindow window(folder, {dialogs, clipboard, shell, printers, progress, workbooks, &printJobs}, session);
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
