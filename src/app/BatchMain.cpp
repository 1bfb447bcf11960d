#include "BatchMain.h"

#include "BatchArguments.h"
#include "BatchRun.h"
#include "ProgramBackends.h"
#include "backends/console/ConsoleDesktop.h"
#include "backends/console/ConsoleDialogs.h"
#include "backends/console/ConsoleProgress.h"
#include "core/settings/ProgramFolder.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace vorvel {

int batchMain(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorvel"));
    const QStringList arguments = QCoreApplication::arguments();
    const auto parsed = parseBatchArguments(arguments.mid(1));
    if (!parsed) {
        platform::ConsoleDialogs(stderr).information(parsed.error() + QStringLiteral("\n\nvorvel --help"));
        return batchExit::badArguments;
    }
    if (parsed->command == BatchArguments::Command::Help) {
        std::fputs(batchHelp().toLocal8Bit().constData(), stdout);
        return batchExit::allDone;
    }
    platform::ConsoleProgress::stopOnInterrupt();
    Application application(
        programFolder(arguments, QCoreApplication::applicationDirPath()),
        programBackends(std::make_shared<platform::ConsoleDialogs>(stderr), std::make_shared<platform::NoClipboard>(),
                        std::make_shared<platform::NoShell>(),
                        std::make_shared<platform::ConsoleProgress>(stderr, ::isatty(STDERR_FILENO) == 1)));
    return runBatch(application, *parsed);
}

}  // namespace vorvel
