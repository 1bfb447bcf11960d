#pragma once

#include <QString>

namespace vorvel {

// The program's log file, vorvel.log in the program folder: what went wrong
// in the words of the components, which the operator's messages leave out.
// One line an entry, with the date and time; the file is started afresh
// (the old one kept as vorvel.log.1) when it grows past a megabyte.
class RunLog {
public:
    explicit RunLog(QString programFolder);

    QString path() const;
    // Appends one entry; false when the file cannot be written.
    bool write(const QString& entry) const;

private:
    QString m_folder;
};

}  // namespace vorvel
