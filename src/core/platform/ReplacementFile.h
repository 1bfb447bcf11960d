#pragma once

#include <QString>
#include <QTemporaryFile>

namespace vorvel::platform {

// A file that takes the place of target whole or not at all. It is written
// under a fresh name beside target, created exclusively (a name planted
// there, a link too, is never opened), and renamed onto target on commit():
// a link at target is replaced, not followed. The new file keeps the mode of
// the regular file it replaces; a new one is for this account only (0600).
// Not committed, the fresh file is removed.
class ReplacementFile {
public:
    explicit ReplacementFile(QString target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool open();
    QFile& file() { return m_part; }
    QString partName() const { return m_part.fileName(); }
    // Whether commit() waits for the file to reach the disk: a file kept only
    // for a moment (a drawing on its way to the printer or the export
    // folder) need not, any more than the word processor's own output.
    enum class Durability { OnDisk, Written };
    // Flushes the file (to the disk, for OnDisk) and renames it onto target.
    bool commit(Durability durability = Durability::OnDisk);
    // In the operator's words: the disk is full, no permission, ...
    QString errorString() const { return m_error; }

private:
    QString m_target;
    QTemporaryFile m_part;
    QString m_error;
};

}  // namespace vorvel::platform
