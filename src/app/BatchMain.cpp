/*
 * Starts a run without a window. It builds a Qt Core application and chooses the program folder
 * from the command line, then either writes the help text to standard output or runs over an
 * Application whose dialogs and progress write to standard error. Either way it returns the exit
 * status.
 */
#include "BatchMain.h"

#include "BatchRun.h"
#include "CommandLine.h"
#include "ProgramBackends.h"
#include "StartChecks.h"
#include "backends/console/ConsoleDesktop.h"
#include "backends/console/ConsoleDialogs.h"
#include "backends/console/ConsoleProgress.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace vorvel {

namespace {

// The end of --help: the folder this user's runs keep their state in.
QString programFolderLines(const QString& folder)
{
    return QStringLiteral(
               "\n不给 --program-folder 或 VORVEL_PROGRAM_FOLDER 时，程序所在文件夹中有 set.ini 且可以写入（便携副本）\n"
               "就用它，否则用用户的数据文件夹 ~/.local/share/vorvel。vorvel --version 显示版本。\n"
               "Without --program-folder or VORVEL_PROGRAM_FOLDER, the executable's folder is the program\n"
               "folder when it holds a set.ini and can be written (a portable copy), otherwise the user's\n"
               "data folder ~/.local/share/vorvel. vorvel --version shows the version.\n"
               "\n程序文件夹 / Program folder: %1\n")
        .arg(folder);
}

}  // namespace

int batchMain(int argc, char** argv, const CommandLine& commandLine)
{
    // Made first: chosenProgramFolder reads the executable's folder through the QCoreApplication.
    QCoreApplication core(argc, argv);
    nameApplication();
    const QString folder = chosenProgramFolder(commandLine);
    // Help ends here with status 0 and builds no Application; the folder it shows is the one a run
    // would use.
    if (commandLine.mode == CommandLine::Mode::Help) {
        std::fputs((batchHelp() + programFolderLines(folder)).toLocal8Bit().constData(), stdout);
        return batchExit::allDone;
    }
    platform::ConsoleProgress::stopOnInterrupt();
    // Progress is told whether standard error is a terminal; there is no clipboard or shell on the
    // command line.
    Application application(
        folder, programBackends(std::make_shared<platform::ConsoleDialogs>(stderr), std::make_shared<platform::NoClipboard>(),
                                std::make_shared<platform::NoShell>(),
                                std::make_shared<platform::ConsoleProgress>(stderr, ::isatty(STDERR_FILENO) == 1)));
    // Said once before the run; what cannot be saved is then named per record.
    if (const std::optional<QString>& problem = application.programFolderProblem())
        std::fputs((*problem + u'\n').toLocal8Bit().constData(), stderr);
    // Any program folder problem has been written to standard error once before this, whatever the
    // run then does.
    return runBatch(application, commandLine.batch);
}

}  // namespace vorvel
