/*
 * Serves whatever text the test last put in content as the clipboard.
 */
#pragma once

#include "core/platform/Clipboard.h"

namespace vorvel::test {

class FakeClipboard : public platform::Clipboard {
public:
    QString text() const override { return content; }
    QString content;
};

}  // namespace vorvel::test
