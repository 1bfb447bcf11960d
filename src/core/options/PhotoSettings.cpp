/*
 * Maps the photo options to set.ini entries. Each getter reads its key through SettingsFile with a
 * default, numbers pass through textToInt, and on/off is stored as the texts of on() and off().
 * load and save move the dialog's unconverted texts, while frame, namingColumn and shapeIndex give
 * the merge its numbers. The default folders are built from the settings file's program folder.
 */
#include "PhotoSettings.h"

#include "core/settings/ProgramFolder.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/TextToInt.h"

namespace vorvel {

namespace {

QString on() { return QStringLiteral("真"); }
QString off() { return QStringLiteral("假"); }

// Kept as text, so load shows and frame parses one and the same set of defaults.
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
    texts.left = read(settingKeys::photoLeft, defaultLeft());
    texts.top = read(settingKeys::photoTop, defaultTop());
    texts.width = read(settingKeys::photoWidth, defaultWidth());
    texts.height = read(settingKeys::photoHeight, defaultHeight());
    texts.recordFolder = recordFolder();
    texts.photoFolder = photoFolder();
    texts.namingRule = read(settingKeys::namingRule);
    texts.shapeIndex = read(settingKeys::shapeIndex, defaultShapeIndex());
    return texts;
}

bool PhotoSettings::save(const Texts& texts, std::optional<int> shapeCode)
{
    // Written in this order; a failure midway leaves the entries before it already changed in the
    // file.
    const struct {
        SettingKey key;
        QString value;
    } entries[] = {
        {settingKeys::addPhoto, texts.addPhoto ? on() : off()},
        {settingKeys::photoLeft, texts.left},
        {settingKeys::photoTop, texts.top},
        {settingKeys::photoWidth, texts.width},
        {settingKeys::photoHeight, texts.height},
        {settingKeys::shapeIndex, texts.shapeIndex},
        {settingKeys::recordFolder, texts.recordFolder},
        {settingKeys::photoFolder, texts.photoFolder},
        {settingKeys::namingRule, texts.namingRule},
    };
    for (const auto& entry : entries)
        if (!m_settings.write(entry.key, entry.value))
            return false;
    // The shape code is written only after all nine entries succeeded.
    if (shapeCode)
        return m_settings.write(settingKeys::shapeCode, QString::number(*shapeCode));
    return true;
}

bool PhotoSettings::addPhoto() const { return read(settingKeys::addPhoto) == on(); }

bool PhotoSettings::photoOnPrints() const { return read(settingKeys::photoOnPrints) == on(); }

bool PhotoSettings::addPhotoWhenPrinting() const { return addPhoto() && photoOnPrints(); }

bool PhotoSettings::setPhotoOnPrints(bool onPrints)
{
    // No write when nothing changes: with the key missing, setPhotoOnPrints(false) matches the off
    // reading and leaves the file untouched.
    if (onPrints == photoOnPrints())
        return true;
    return m_settings.write(settingKeys::photoOnPrints, onPrints ? on() : off());
}

QString PhotoSettings::photoFolder() const { return read(settingKeys::photoFolder, defaultPhotoFolder()); }

QString PhotoSettings::recordFolder() const { return m_settings.read(settingKeys::recordFolder, defaultRecordFolder()); }

// namingRule holds a column number as text; it is read with no default.
int PhotoSettings::namingColumn() const { return readNumber(settingKeys::namingRule); }

int PhotoSettings::shapeIndex() const { return readNumber(settingKeys::shapeIndex, defaultShapeIndex()); }

PhotoSettings::Frame PhotoSettings::frame() const
{
    Frame frame;
    // The shape code has no default here; save stores it only when the caller passes one.
    frame.shapeCode = readNumber(settingKeys::shapeCode);
    frame.left = readNumber(settingKeys::photoLeft, defaultLeft());
    frame.top = readNumber(settingKeys::photoTop, defaultTop());
    frame.width = readNumber(settingKeys::photoWidth, defaultWidth());
    frame.height = readNumber(settingKeys::photoHeight, defaultHeight());
    return frame;
}

QString PhotoSettings::read(const SettingKey& key, const QString& defaultValue) const
{
    return m_settings.read(key, defaultValue);
}

// Converts the text read, default included, so a missing width falls back to "200" and becomes
// 200.
int PhotoSettings::readNumber(const SettingKey& key, const QString& defaultValue) const
{
    return textToInt(read(key, defaultValue));
}

// The default lies under the program folder, so it follows that folder wherever it is.
QString PhotoSettings::defaultPhotoFolder() const { return inFolder(m_settings.programFolder(), QStringLiteral("照片")); }

QString PhotoSettings::defaultRecordFolder() const
{
    // With the trailing separator: the merge puts the document name right after it.
    return inFolder(m_settings.programFolder(), QStringLiteral("打印记录")) + u'/';
}

}  // namespace vorvel
