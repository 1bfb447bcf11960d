/*
 * Records each document the program asks to open; accept decides whether opening succeeds.
 */
#pragma once

#include "core/platform/Shell.h"

#include <QStringList>

namespace vorvel::test {

class FakeShell : public platform::Shell {
public:
    bool openDocument(const QString& path) override
    {
        opened.append(path);
        return accept;
    }
    QStringList opened;
    bool accept = true;
};

}  // namespace vorvel::test
