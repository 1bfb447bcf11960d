/*
 * A clipboard backed by Qt's application clipboard; only text is read.
 */
#pragma once

#include "core/platform/Clipboard.h"

namespace vorvel::platform {

class QtClipboard : public Clipboard {
public:
    QString text() const override;
};

}  // namespace vorvel::platform
