/*
 * Starts the program inside a private temporary folder. Version, help and batch requests return
 * before any QApplication exists, so they need no display. Only the window mode checks for a
 * display, builds the QApplication, takes the single-instance lock for the program folder, and
 * wires the Qt dialogs, clipboard, shell and progress into the Application and its MainWindow
 * before entering the event loop.
 */
#include "Application.h"
#include "BatchMain.h"
#include "CommandLine.h"
#include "ProgramBackends.h"
#include "StartChecks.h"
#include "backends/console/ConsoleDialogs.h"
#include "backends/qt/QtClipboard.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtProgress.h"
#include "backends/qt/QtShell.h"
#include "backends/qt/WindowInstance.h"
#include "core/platform/PrivateFolder.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace vorvel;
    platform::usePrivateFileModes();
    // Every temporary file of the program, and of what it starts, goes into
    // a folder of this account alone, never at a name in the shared /tmp.
    const platform::PrivateTemporaryFolder temporary;
    // The folder object lives on the stack until main returns, so it lasts for the whole run, the
    // event loop included.
    temporary.enter();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::expected<CommandLine, QString> commandLine = readCommandLine(arguments, QProcessEnvironment::systemEnvironment());
    // A command line that cannot be read prints its reason and the hint to vorvel --help on
    // standard error, then exits as for bad arguments.
    if (!commandLine) {
        platform::ConsoleDialogs(stderr).information(commandLine.error() + QStringLiteral("\n\nvorvel --help"));
        return batchExit::badArguments;
    }
    switch (commandLine->mode) {
        case CommandLine::Mode::Version:
            std::fputs(versionLine().toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Mode::Help:
        case CommandLine::Mode::Batch:
            // `vorvel print|export ...` runs without a window, so without a display.
            return batchMain(argc, argv, *commandLine);
        case CommandLine::Mode::Window:
            break;
    }
    if (const std::optional<QString> noDisplay =
            missingDisplay(commandLine->platformChosen, QProcessEnvironment::systemEnvironment())) {
        std::fputs(noDisplay->toLocal8Bit().constData(), stderr);
        return kNoDisplayExit;
    }

    QApplication qtApp(argc, argv);
    nameApplication();
    // The menu entry the window belongs to (data/org.vorvel.Vorvel.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vorvel.Vorvel"));
    // The program speaks Chinese whatever the locale: Qt's own buttons and
    // file dialogs too.
    QTranslator qtTranslations;
    // If the translation file is not found, Qt's own texts stay untranslated and the window still
    // opens.
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const QString folder = chosenProgramFolder(*commandLine);
    platform::WindowInstance instance(folder, platform::privateTemporaryBase());
    // A second start for the same folder opens no window; endSecondStart decides the exit status.
    if (const platform::WindowInstance::Start start = instance.start(); start != platform::WindowInstance::Start::First)
        return instance.endSecondStart(start);
    auto dialogs = std::make_shared<platform::QtDialogs>();
    auto progress = std::make_shared<platform::QtProgress>();
    Application application(folder, programBackends(dialogs, std::make_shared<platform::QtClipboard>(),
                                                    std::make_shared<platform::QtShell>(), progress));
    MainWindow window(application);
    // The dialogs and progress were made before the window so they could go into the Application,
    // so they get it as their parent only now that it exists.
    dialogs->setParentWindow(&window);
    progress->setParentWindow(&window);
    instance.bringForwardOnRequest(&window);
    window.show();
    window.onCreated();
    return qtApp.exec();
}
