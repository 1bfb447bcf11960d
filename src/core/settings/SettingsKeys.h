#pragma once

#include <QString>

namespace vorvel {

// One entry of set.ini: its section and key.
struct SettingKey {
    const char16_t* section;
    const char16_t* key;

    QString sectionName() const { return QString::fromUtf16(section); }
    QString keyName() const { return QString::fromUtf16(key); }
};

// Every entry the program reads or writes, spelled once. The names are those
// the Windows program uses, so both read each other's set.ini.
namespace settingKeys {

inline constexpr SettingKey templatePath{u"模板", u"路径"};
// Each template's printer: the key is templateKey() of the template's path.
inline constexpr const char16_t* templatePrinterSection = u"模板所用打印机";

inline constexpr SettingKey lastDataFile{u"记录", u"最后数据文件"};
inline constexpr SettingKey lastRecord{u"记录", u"最后打铃条目"};

inline constexpr SettingKey recordFolder{u"打印记录", u"历史文档"};

inline constexpr SettingKey addPhoto{u"照片设置", u"添加照片"};
inline constexpr SettingKey photoFolder{u"照片设置", u"照片目录"};
inline constexpr SettingKey namingRule{u"照片设置", u"命名规则"};
inline constexpr SettingKey shapeIndex{u"照片设置", u"所选图形索引"};
inline constexpr SettingKey shapeCode{u"照片设置", u"使用的图形代码"};
inline constexpr SettingKey photoLeft{u"照片设置", u"左边"};
inline constexpr SettingKey photoTop{u"照片设置", u"顶边"};
inline constexpr SettingKey photoWidth{u"照片设置", u"宽度"};
inline constexpr SettingKey photoHeight{u"照片设置", u"高度"};

// Keys of this program only; the Windows program reads neither.
// Printed and exported certificates carry the photo too ("真"); written only
// when it changes, so a set.ini that never had it stays as it was.
inline constexpr SettingKey photoOnPrints{u"照片设置", u"打印时也添加照片"};
// The folder the last PDF export went to.
inline constexpr SettingKey exportFolder{u"导出PDF", u"目录"};
// Each template's copies and sides ("2,双面长边"): the key is templateKey()
// of the template's path, as for its printer.
inline constexpr const char16_t* templatePrintOptionsSection = u"模板打印选项";

}  // namespace settingKeys

}  // namespace vorvel
