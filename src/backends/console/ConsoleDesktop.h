#pragma once

#include "core/platform/Clipboard.h"
#include "core/platform/Shell.h"

namespace vorvel::platform {

// A command line has no clipboard and no desktop to open documents with.
class NoClipboard : public Clipboard {
public:
    QString text() const override { return {}; }
};

class NoShell : public Shell {
public:
    bool openDocument(const QString&) override { return false; }
};

}  // namespace vorvel::platform
