#pragma once

#include <QString>
#include <optional>

namespace vorvel {

class SettingsFile;
struct SettingKey;

// The photo settings (section 照片设置 of set.ini) and the print-record folder
// (打印记录/历史文档): the one place that knows their keys and defaults. Every
// read goes to the file afresh, so a saved change applies to the next
// record merged.
class PhotoSettings {
public:
    // What the options dialog shows and stores: texts as typed, unconverted.
    struct Texts {
        bool addPhoto = false;
        QString left;
        QString top;
        QString width;
        QString height;
        QString shapeIndex;
        QString recordFolder;
        QString photoFolder;
        QString namingRule;
    };

    // Where the merge puts the photo: AutoShape type, then points from the
    // page's top-left corner.
    struct Frame {
        int shapeCode = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    explicit PhotoSettings(SettingsFile& settings);

    Texts load() const;

    // Writes the nine entries of texts, each whether changed or not, then
    // 使用的图形代码 when shapeCode holds one (without, the stored code stays).
    // Stops at the first entry that cannot be written and returns false;
    // SettingsFile::writeFailedMessage() then says why.
    bool save(const Texts& texts, std::optional<int> shapeCode);

    // As the merge and the preview command read them.
    bool addPhoto() const;  // "真" only; anything else is off
    // 打印时也添加照片: printed and exported certificates carry the photo too,
    // when photos are wanted at all (添加照片).
    bool photoOnPrints() const;         // "真" only; off when missing
    bool addPhotoWhenPrinting() const;  // addPhoto() and photoOnPrints()
    // Stores 打印时也添加照片 when it differs from what set.ini says; false
    // when it cannot be written.
    bool setPhotoOnPrints(bool on);
    QString photoFolder() const;   // default: program folder + "/照片"
    QString recordFolder() const;  // default: program folder + "/打印记录/"
    int namingColumn() const;      // 0 when missing or not a number
    int shapeIndex() const;        // default 0
    Frame frame() const;           // defaults 0, 100, 0, 200, 150

private:
    QString read(const SettingKey& key, const QString& defaultValue = {}) const;
    int readNumber(const SettingKey& key, const QString& defaultValue = {}) const;
    QString defaultPhotoFolder() const;
    QString defaultRecordFolder() const;

    SettingsFile& m_settings;
};

}  // namespace vorvel
