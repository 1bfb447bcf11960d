#pragma once

#include "core/platform/Shell.h"

namespace vorvel::platform {

// Opens documents with the desktop's program for their type.
class QtShell : public Shell {
public:
    bool openDocument(const QString& path) override;
};

}  // namespace vorvel::platform
