#pragma once

#include <QString>

namespace vorvel::platform {

// The desktop's "open this document with its program" request.
class Shell {
public:
    virtual ~Shell() = default;
    // Hands the file to the program the desktop associates with its type and
    // returns at once; false when the desktop refused the request.
    virtual bool openDocument(const QString& path) = 0;
};

}  // namespace vorvel::platform
