#pragma once

#include <QString>

namespace vorvel {

// The command line of a run without a window:
//   vorvel print  --roster FILE [--template FILE] [--rows LIST] [--printer NAME]
//   vorvel export --roster FILE [--template FILE] [--rows LIST] --out DIR [--merged FILE]
// and vorvel help / --help, read with the window's options (CommandLine).
struct BatchArguments {
    enum class Command { Print, Export, Help };

    Command command = Command::Help;
    QString roster;
    QString templatePath;  // empty: the template of set.ini
    QString rows;          // empty: every record
    QString printer;       // empty: the template's printer
    QString outFolder;
    QString mergedPath;                // empty: no merged PDF
    int headerRow = 0;                 // the roster's row of column names; 0: found as the window finds it
    bool allowMissingColumns = false;  // run although placeholders have no roster column
    bool allowNoPlaceholders = false;  // run although the template holds no placeholder
};

// Exit statuses of such a run.
namespace batchExit {
inline constexpr int allDone = 0;
inline constexpr int someFailed = 1;
inline constexpr int badArguments = 2;
}  // namespace batchExit

// The text of --help, in Chinese and English.
QString batchHelp();

}  // namespace vorvel
