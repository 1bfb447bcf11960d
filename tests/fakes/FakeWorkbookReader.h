#pragma once

#include "HangingCall.h"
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
    Result<> start() override;
    Result<> openWorkbook(const QString& path) override;
    Result<> selectWorksheet(int number) override;
    Result<platform::SheetCell> readCell(const QString& address) override;
    Result<platform::SheetCells> readUsedArea() override;
    void closeWorkbook() override;
    void quit() override;
    void abort() override { m_hang.end(); }
    // The next call of the operation (or the one after `skip` more) hangs
    // until abort() or releaseHang().
    void hangDuring(const QString& operation, int skip = 0) { m_hang.arm(operation, skip); }
    bool hanging() const { return m_hang.hanging(); }
    void releaseHang() { m_hang.release(); }
    int aborts() const { return m_hang.ends(); }
    QString takeNotice() override { return std::exchange(notice, QString()); }

    bool isRunning() const { return m_running; }
    bool hasOpenWorkbook() const { return !m_open.isEmpty(); }

    // Sheets of each workbook by its path; each sheet's rows of cells.
    QMap<QString, QList<platform::SheetCells>> workbooks;

    // Cells holding these texts as stored, in the General format.
    static platform::SheetCells textCells(const platform::SheetTexts& texts);
    // Operations (the member's name) that fail, with the reason they give.
    QMap<QString, QString> failures;
    // What the next takeNotice() gives, once.
    QString notice;
    // "operation" or "operation argument", in the order of the calls.
    QStringList calls;

private:
    Result<> begin(const QString& operation, const QString& argument = {});
    const platform::SheetCells* sheet() const;

    bool m_running = false;
    QString m_open;
    int m_sheet = 0;
    HangingCall m_hang;
};

}  // namespace vorvel::test
