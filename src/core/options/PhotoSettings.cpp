#include "PhotoSettings.h"

#include "core/settings/ProgramFolder.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/TextToInt.h"

namespace vorvel {

namespace {

QString photoSection() { return QStringLiteral("照片设置"); }
QString recordSection() { return QStringLiteral("打印记录"); }
QString recordKey() { return QStringLiteral("历史文档"); }

QString addPhotoKey() { return QStringLiteral("添加照片"); }
QString photoFolderKey() { return QStringLiteral("照片目录"); }
QString namingRuleKey() { return QStringLiteral("命名规则"); }
QString shapeIndexKey() { return QStringLiteral("所选图形索引"); }
QString shapeCodeKey() { return QStringLiteral("使用的图形代码"); }
QString leftKey() { return QStringLiteral("左边"); }
QString topKey() { return QStringLiteral("顶边"); }
QString widthKey() { return QStringLiteral("宽度"); }
QString heightKey() { return QStringLiteral("高度"); }

QString on() { return QStringLiteral("真"); }
QString off() { return QStringLiteral("假"); }

QString defaultLeft() { return QStringLiteral("100"); }
QString defaultTop() { return QStringLiteral("0"); }
QString defaultWidth() { return QStringLiteral("200"); }
QString defaultHeight() { return QStringLiteral("150"); }
QString defaultShapeIndex() { return QStringLiteral("0"); }

}  // namespace

PhotoSettings::PhotoSettings(SettingsFile& settings)
    : m_settings(settings)
{
}

PhotoSettings::Texts PhotoSettings::load() const
{
    Texts texts;
    texts.addPhoto = addPhoto();
    texts.left = read(leftKey(), defaultLeft());
    texts.top = read(topKey(), defaultTop());
    texts.width = read(widthKey(), defaultWidth());
    texts.height = read(heightKey(), defaultHeight());
    texts.recordFolder = recordFolder();
    texts.photoFolder = photoFolder();
    texts.namingRule = read(namingRuleKey());
    texts.shapeIndex = read(shapeIndexKey(), defaultShapeIndex());
    return texts;
}

bool PhotoSettings::save(const Texts& texts, std::optional<int> shapeCode)
{
    const struct {
        QString section;
        QString key;
        QString value;
    } entries[] = {
        {photoSection(), addPhotoKey(), texts.addPhoto ? on() : off()},
        {photoSection(), leftKey(), texts.left},
        {photoSection(), topKey(), texts.top},
        {photoSection(), widthKey(), texts.width},
        {photoSection(), heightKey(), texts.height},
        {photoSection(), shapeIndexKey(), texts.shapeIndex},
        {recordSection(), recordKey(), texts.recordFolder},
        {photoSection(), photoFolderKey(), texts.photoFolder},
        {photoSection(), namingRuleKey(), texts.namingRule},
    };
    for (const auto& entry : entries)
        if (!m_settings.write(entry.section, entry.key, entry.value))
            return false;
    if (shapeCode)
        return m_settings.write(photoSection(), shapeCodeKey(), QString::number(*shapeCode));
    return true;
}

bool PhotoSettings::addPhoto() const
{
    return read(addPhotoKey()) == on();
}

QString PhotoSettings::photoFolder() const
{
    return read(photoFolderKey(), defaultPhotoFolder());
}

QString PhotoSettings::recordFolder() const
{
    return m_settings.read(recordSection(), recordKey(), defaultRecordFolder());
}

int PhotoSettings::namingColumn() const
{
    return readNumber(namingRuleKey());
}

int PhotoSettings::shapeIndex() const
{
    return readNumber(shapeIndexKey(), defaultShapeIndex());
}

PhotoSettings::Frame PhotoSettings::frame() const
{
    Frame frame;
    frame.shapeCode = readNumber(shapeCodeKey());
    frame.left = readNumber(leftKey(), defaultLeft());
    frame.top = readNumber(topKey(), defaultTop());
    frame.width = readNumber(widthKey(), defaultWidth());
    frame.height = readNumber(heightKey(), defaultHeight());
    return frame;
}

QString PhotoSettings::read(const QString& key, const QString& defaultValue) const
{
    return m_settings.read(photoSection(), key, defaultValue);
}

int PhotoSettings::readNumber(const QString& key, const QString& defaultValue) const
{
    return textToInt(read(key, defaultValue));
}

QString PhotoSettings::defaultPhotoFolder() const
{
    return inFolder(m_settings.programFolder(), QStringLiteral("照片"));
}

QString PhotoSettings::defaultRecordFolder() const
{
    // With the trailing separator: the merge puts the document name right after it.
    return inFolder(m_settings.programFolder(), QStringLiteral("打印记录")) + u'/';
}

}  // namespace vorvel
