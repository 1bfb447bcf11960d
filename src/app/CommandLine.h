#pragma once

#include "BatchArguments.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <expected>

namespace vorvel {

// What the program was started to do, read in one place from its arguments
// and, where they say nothing, its environment; main() reads it before any
// QApplication exists and hands it down.
//   vorvel [--program-folder DIR] [Qt's own options, such as -platform NAME]
//   vorvel print|export ... (BatchArguments)
//   vorvel help | --help | -h      vorvel --version | -V
struct CommandLine {
    enum class Mode { Window, Batch, Help, Version };

    Mode mode = Mode::Window;
    // Batch: the run; Help: command Help.
    BatchArguments batch;
    // --program-folder DIR (or =DIR), else VORVEL_PROGRAM_FOLDER; empty when
    // neither names one (programFolder() in core/settings then finds it).
    QString programFolder;
    // Qt's own -platform: the window then needs neither X nor Wayland.
    bool platformChosen = false;
};

// The whole command line, the program's name first; what is wrong with it
// otherwise, in Chinese and English (the run then ends with
// batchExit::badArguments).
std::expected<CommandLine, QString> readCommandLine(const QStringList& arguments, const QProcessEnvironment& environment);

// The program folder of this run: the one the command line chose, else the
// executable's or the user's (core/settings/ProgramFolder.h). Needs the
// QCoreApplication, for the executable's folder.
QString chosenProgramFolder(const CommandLine& commandLine);

}  // namespace vorvel
