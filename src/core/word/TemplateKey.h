#pragma once

#include <QString>

namespace vorvel {

// The key under which set.ini keeps a template's printer: the MD5 of the
// path's GBK bytes as 32 upper-case hexadecimal digits. Keys written in lower
// case by other programs are found too, since key names compare without
// regard to ASCII letter case.
QString templateKey(const QString& templatePath);

}  // namespace vorvel
