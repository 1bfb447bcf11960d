#pragma once

#include "backends/office/connection/OfficeSettings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vorvel::test {

// The office of one test program: its own profile and pipe in a temporary
// folder, killed when the program ends. Test programs of one ctest run share
// a prepared profile and the generated fixtures, so only the first of them
// pays for creating those.
class OfficeTestRun {
public:
    static OfficeTestRun& instance();

    office::OfficeSettings settings() const;
    // Settings of a further office of this program: a pipe and a copy of the
    // prepared profile of its own (two offices never share a profile). Its
    // office is killed by finish() too.
    office::OfficeSettings separateOffice(const QString& tag);
    // The office of a further lane of a large run (1, 2, ...), as the program
    // makes it, with a copy of the prepared profile; ended with the others.
    office::OfficeSettings laneSettings(int lane);
    // A folder of this test program, emptied at its end.
    QString folder() const { return m_folder; }
    // A copy of the shared fixture file, made once per ctest run by make().
    QString fixture(const QString& name, const std::function<void(const QString& path)>& make);
    // Converts a file with a cold office of its own profile in outFolder to
    // the given format ("doc", "pdf"); returns the new file's path.
    static QString convert(const QString& source, const QString& format, const QString& outFolder);
    // The same for several files with one office; the new files' paths.
    static QStringList convert(const QStringList& sources, const QString& format, const QString& outFolder);
    // Converts a flat XML document to a Word 97 .doc at docPath.
    static void convertToDoc(const QString& fodtPath, const QString& docPath);
    // Kills the office this program started and removes its folder.
    void finish();

private:
    OfficeTestRun();
    QString m_shared;
    QString m_folder;
    QStringList m_separatePipes;
    QStringList m_lanePipes;
};

// The effective default printer (lpstat -d); empty when there is none.
QString systemDefaultPrinter();

}  // namespace vorvel::test
