#pragma once

namespace vorvel::platform {
class Clipboard;
class Dialogs;
class Printers;
class Progress;
class Shell;
class WorkbookReader;
}  // namespace vorvel::platform

namespace vorvel {

class PrintJobQueue;

// The platform services the windows work through: real back ends in the
// program, fakes in the tests.
struct AppPlatform {
    platform::Dialogs& dialogs;
    platform::Clipboard& clipboard;
    platform::Shell& shell;
    platform::Printers& printers;
    platform::Progress& progress;
    platform::WorkbookReader& workbooks;
    // Where printed pages wait to be sent; none when the engine sends them itself.
    PrintJobQueue* printJobs = nullptr;
};

}  // namespace vorvel
