#pragma once

#include <QString>

namespace vorvel {

// One line in the main window that tells how the last run went, without a
// box to close: "已发送 120 张到 证书打印机，用时 20 秒". Each line takes the
// place of the one before.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void showStatus(const QString& line) = 0;
};

}  // namespace vorvel
