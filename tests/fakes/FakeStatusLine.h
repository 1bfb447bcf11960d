#pragma once

#include "core/platform/StatusLine.h"

#include <QStringList>

namespace vorvel::test {

// Keeps every line the window would have shown, the last one last.
struct FakeStatusLine : StatusLine {
    void showStatus(const QString& line) override { lines.append(line); }
    QStringList lines;
};

}  // namespace vorvel::test
