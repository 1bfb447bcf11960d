#include "StatusLabel.h"

namespace vorvel {

StatusLabel::StatusLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The window's surface under it still offers the menu 选项.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatusLabel::showStatus(const QString& line) { setText(line); }

}  // namespace vorvel
