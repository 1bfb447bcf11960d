#pragma once

#include "core/platform/WorkbookReader.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

namespace vorvel::test {

// A spreadsheet program in memory: workbooks are lists of sheets the test
// fills by path. Every call is recorded in order, and a test can make an
// operation fail.
class FakeWorkbookReader : public platform::WorkbookReader {
public:
    bool start() override;
    bool openWorkbook(const QString& path) override;
    bool selectWorksheet(int number) override;
    std::optional<QString> readCell(const QString& address) override;
    std::optional<platform::SheetTexts> readUsedArea() override;
    void closeWorkbook() override;
    void quit() override;
    QString lastError() const override { return m_lastError; }
    QString takeNotice() override { return std::exchange(notice, QString()); }

    bool isRunning() const { return m_running; }
    bool hasOpenWorkbook() const { return !m_open.isEmpty(); }

    // Sheets of each workbook by its path; each sheet's rows of cell texts.
    QMap<QString, QList<platform::SheetTexts>> workbooks;
    // Operations (the member's name) that fail, with the reason they give.
    QMap<QString, QString> failures;
    // What the next takeNotice() gives, once.
    QString notice;
    // "operation" or "operation argument", in the order of the calls.
    QStringList calls;

private:
    bool begin(const QString& operation, const QString& argument = {});
    const platform::SheetTexts* sheet() const;

    bool m_running = false;
    QString m_open;
    int m_sheet = 0;
    QString m_lastError;
};

}  // namespace vorvel::test
