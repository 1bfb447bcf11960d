/*
 * Reads the system clipboard's plain text through the application's clipboard.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vorvel::platform {

QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }

}  // namespace vorvel::platform
