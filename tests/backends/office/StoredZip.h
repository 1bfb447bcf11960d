#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

namespace vorvel::test {

// A zip archive of stored (uncompressed) entries, name and data each: how
// the fixtures pack the files of an .xlsx or .docx by hand.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>>& files);

}  // namespace vorvel::test
