#include "Application.h"
#include "backends/cups/CupsPrinters.h"
#include "backends/office/OfficeDocumentEngine.h"
#include "backends/office/OfficeFontResolver.h"
#include "backends/office/OfficeSettings.h"
#include "backends/office/OfficeWorkbookReader.h"
#include "backends/qt/QtClipboard.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtProgress.h"
#include "backends/qt/QtShell.h"
#include "core/settings/ProgramFolder.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorvel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    // The program speaks Chinese whatever the locale: Qt's own buttons and
    // file dialogs too.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    using namespace vorvel;
    auto dialogs = std::make_unique<platform::QtDialogs>();
    auto progress = std::make_unique<platform::QtProgress>();
    platform::QtDialogs& dialogsWindow = *dialogs;
    platform::QtProgress& progressWindow = *progress;
    // One office prints and reads workbooks: both find it on the same pipe,
    // and the first merge or import starts it, not the program's start.
    const office::OfficeSettings officeSettings = office::OfficeSettings::forCurrentUser();
    Backends backends{
        std::move(dialogs),
        std::make_unique<platform::QtClipboard>(),
        std::make_unique<platform::QtShell>(),
        std::make_unique<platform::CupsPrinters>(),
        // Printed pages reach CUPS on a thread of their own, with its own client.
        std::make_unique<platform::CupsPrinters>(),
        std::move(progress),
        std::make_unique<office::OfficeDocumentEngine>(officeSettings),
        std::make_unique<office::OfficeWorkbookReader>(officeSettings),
        // What the office's fonts resolve to, by the office's own font map.
        std::make_unique<office::OfficeFontResolver>(officeSettings),
    };
    Application application(programFolder(QApplication::arguments(), QApplication::applicationDirPath()),
                            std::move(backends));
    MainWindow window(application);
    dialogsWindow.setParentWindow(&window);
    progressWindow.setParentWindow(&window);
    window.show();
    window.onCreated();
    return qtApp.exec();
}
