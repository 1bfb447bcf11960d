#include "RosterGrid.h"

#include "RosterDataFile.h"
#include "RosterModel.h"
#include "RosterText.h"
#include "core/printing/PrintRange.h"
#include "core/platform/Clipboard.h"
#include "core/platform/Dialogs.h"
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"

namespace vorvel {

namespace {

constexpr int kMinimumWidth = 50;
constexpr int kClearedWidth = 80;

}  // namespace

RosterGrid::RosterGrid(RosterModel& model, SettingsFile& settings, platform::Clipboard& clipboard,
                       platform::Dialogs& dialogs, PrintRange& range, Clock clock)
    : m_model(model)
    , m_settings(settings)
    , m_clipboard(clipboard)
    , m_dialogs(dialogs)
    , m_range(range)
    , m_clock(std::move(clock))
{
}

void RosterGrid::writeDefaultHeader()
{
    static const char16_t* const names[] = {u"班级", u"姓名", u"学年", u"学期", u"活动名", u"组别", u"项目", u"名次"};
    m_model.setCell(0, 0, QStringLiteral("序号"));
    int column = 1;
    for (const char16_t* name : names) {
        m_model.setCell(0, column, QString::fromUtf16(name) + u'|' + QString::number(column) + u'|');
        ++column;
    }
}

void RosterGrid::pasteFromClipboard()
{
    const QString text = m_clipboard.text();
    FillResult filled;
    {
        RosterModel::Batch batch(m_model);
        while (m_model.rowCount() > 1)
            m_model.deleteRow(1);
        filled = appendRosterRows(m_model, text);
    }

    const QString path = RosterDataFile::pathFor(m_settings.programFolder(), m_clock());
    QString error;
    if (RosterDataFile::write(path, rosterTextWithCrLf(text), &error)) {
        if (!m_settings.write(settingKeys::lastDataFile, path))
            m_dialogs.information(m_settings.writeFailedMessage());
    } else {
        // The setting keeps naming the previous snapshot, so a restart shows
        // the roster that was last saved rather than nothing.
        m_dialogs.information(QStringLiteral("名册没有保存到 %1：%2\n下次启动时显示的是上一次保存的名册。").arg(path, error));
    }
    fitColumns();

    if (filled.linesCut > 0)
        m_dialogs.information(QStringLiteral("有 %1 行的项数多于表格的 %2 列，多出的部分没有放进表格。")
                                  .arg(filled.linesCut)
                                  .arg(m_model.columnCount() - 1));
}

void RosterGrid::clear()
{
    RosterModel::Batch batch(m_model);
    const int records = m_model.rowCount() - 1;
    for (int i = 0; i < records; ++i)
        m_model.deleteRow(1);
    m_model.setAllColumnWidths(kClearedWidth);
}

void RosterGrid::reloadLast()
{
    const QString path = m_settings.read(settingKeys::lastDataFile);
    const std::expected<QString, FileReadError> text = RosterDataFile::read(path);
    if (text) {
        appendRosterRows(m_model, *text);
    } else if (text.error().kind == FileReadError::Kind::NotRegular || text.error().kind == FileReadError::Kind::TooLarge) {
        // Not a snapshot the program wrote; a missing or unreadable one
        // simply gives no records.
        m_dialogs.information(QStringLiteral("上次的名册 %1 没有载入：%2。\n名册是空的；set.ini 没有改动。")
                                  .arg(path, text.error().message));
    }
    m_range.setSingle(m_settings.read(settingKeys::lastRecord));
    fitColumns();
}

int RosterGrid::wantedWidth(const QString& text)
{
    const qsizetype bytes = ansi::byteLength(text);
    return static_cast<int>((bytes * 91 + 5) / 10);
}

void RosterGrid::fitColumns()
{
    RosterModel::Batch batch(m_model);
    m_model.setAllColumnWidths(kMinimumWidth);
    const int rows = m_model.rowCount();
    for (int column = 0; column < m_model.columnCount(); ++column) {
        int width = kMinimumWidth;
        for (int row = 0; row < rows; ++row)
            width = std::max(width, wantedWidth(m_model.cell(row, column)));
        m_model.setColumnWidth(column, width);
    }
}

}  // namespace vorvel
