#include "ui/MainWindow.h"
#include "backends/cups/CupsPrinters.h"
#include "backends/office/OfficeDocumentEngine.h"
#include "backends/office/OfficeSettings.h"
#include "SubmitToPrinters.h"
#include "backends/office/OfficeWorkbookReader.h"
#include "backends/qt/QtClipboard.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtProgress.h"
#include "backends/qt/QtShell.h"
#include "core/settings/ProgramFolder.h"
#include "core/word/WordSession.h"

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
