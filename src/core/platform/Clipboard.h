#pragma once

#include <QString>

namespace vorvel::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The clipboard's text; the empty text when it holds none.
    virtual QString text() const = 0;
};

}  // namespace vorvel::platform
