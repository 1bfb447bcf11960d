/*
 * Builds a fontconfig configuration that makes the faces installed here print for the font names
 * of Windows templates, and writes it into the office profile. fontMap() is the table,
 * configurationText() turns each Windows name in it into XML rules and then includes the system
 * configuration, and writeConfiguration() finds that system file through fontconfig and writes the
 * result only when the bytes differ from what is already there.
 */
#include "FontMap.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <fontconfig/fontconfig.h>

namespace vorvel::office::fonts {

namespace {

// The first choice for each of the three styles the map uses: Song serif, Hei sans and Kai.
const QString kSong = QStringLiteral("Noto Serif CJK SC");
const QString kHei = QStringLiteral("Noto Sans CJK SC");
const QString kKai = QStringLiteral("LXGW WenKai");
// Used where the first choice is not installed.
const QString kSongFallback = QStringLiteral("AR PL UMing CN");
const QString kHeiFallback = QStringLiteral("WenQuanYi Zen Hei");
const QString kKaiFallback = QStringLiteral("AR PL UKai CN");

// Names go into XML element text, so characters such as & and < must be escaped or the file would
// not parse.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Only called for Light or Bold, because AsAsked writes no weight rule, so anything that is not
// Bold is Light; both strings are fontconfig weight constants.
QString weightName(Weight weight) { return weight == Weight::Bold ? QStringLiteral("bold") : QStringLiteral("light"); }

}  // namespace

// A function-local static, built once on the first call and kept for the life of the program.
// Several Windows names share one target list; a Weight other than AsAsked forces that weight
// whenever one of the names is asked for.
const QList<Mapping>& fontMap()
{
    static const QList<Mapping> map = {
        // Song (Ming) serif faces.
        {{QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("新宋体"), QStringLiteral("NSimSun"),
          QStringLiteral("宋体-方正超大字符集"), QStringLiteral("SimSun-ExtB"), QStringLiteral("华文宋体"),
          QStringLiteral("STSong")},
         {kSong, kSongFallback}},
        // Heavy Song faces of titles.
        {{QStringLiteral("华文中宋"), QStringLiteral("STZhongsong"), QStringLiteral("方正小标宋简体"),
          QStringLiteral("方正小标宋_GBK"), QStringLiteral("FZXiaoBiaoSong-B05S")},
         {kSong, kSongFallback},
         Weight::Bold},
        // SimHei is a heavy face; the Hei of Office and Mac is not.
        {{QStringLiteral("黑体"), QStringLiteral("SimHei")}, {kHei, kHeiFallback}, Weight::Bold},
        {{QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Microsoft YaHei UI"),
          QStringLiteral("等线"), QStringLiteral("DengXian"), QStringLiteral("华文黑体"), QStringLiteral("STHeiti"),
          QStringLiteral("华文细黑"), QStringLiteral("STXihei")},
         {kHei, kHeiFallback}},
        // Kai faces.
        {{QStringLiteral("楷体"), QStringLiteral("KaiTi"), QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi_GB2312"),
          QStringLiteral("华文楷体"), QStringLiteral("STKaiti"), QStringLiteral("方正楷体简体"), QStringLiteral("方正楷体_GBK")},
         {kKai, kKaiFallback}},
        // No FangSong Debian ships covers simplified Chinese: the light Kai
        // comes closest to its thin strokes.
        {{QStringLiteral("仿宋"), QStringLiteral("FangSong"), QStringLiteral("仿宋_GB2312"), QStringLiteral("FangSong_GB2312"),
          QStringLiteral("华文仿宋"), QStringLiteral("STFangsong"), QStringLiteral("方正仿宋简体"),
          QStringLiteral("方正仿宋_GBK")},
         {kKai, kKaiFallback},
         Weight::Light},
        // Display faces: brush and handwriting styles take the Kai.
        {{QStringLiteral("华文行楷"), QStringLiteral("STXingkai"), QStringLiteral("华文新魏"), QStringLiteral("STXinwei"),
          QStringLiteral("方正舒体"), QStringLiteral("FZShuTi")},
         {kKai, kKaiFallback}},
        // Clerical script: broad strokes, closest to a heavy Song.
        {{QStringLiteral("隶书"), QStringLiteral("LiSu"), QStringLiteral("华文隶书"), QStringLiteral("STLiti")},
         {kSong, kSongFallback},
         Weight::Bold},
        // Rounded and decorative sans faces.
        {{QStringLiteral("幼圆"), QStringLiteral("YouYuan"), QStringLiteral("方正姚体"), QStringLiteral("FZYaoTi")},
         {kHei, kHeiFallback}},
        {{QStringLiteral("华文琥珀"), QStringLiteral("STHupo"), QStringLiteral("华文彩云"), QStringLiteral("STCaiyun")},
         {kHei, kHeiFallback},
         Weight::Bold},
    };
    return map;
}

QString configurationText(const QString& defaultConfiguration)
{
    // The XML comment is part of the written bytes, so changing it makes writeConfiguration()
    // rewrite the file on its next call.
    QString text = QStringLiteral(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<!-- Written by Vorvel for its office: the faces that print for the font\n"
        "     names of Windows templates. Rewritten at every start of the office. -->\n"
        "<fontconfig>\n");
    // Each Windows name gets its own alias and, when weighted, its own match: the SimHei entry
    // with two names yields two aliases and two weight rules.
    for (const Mapping& mapping : fontMap()) {
        for (const QString& name : mapping.windowsNames) {
            // Accepted after the name itself: an installed font of that name wins.
            text += QStringLiteral("  <alias binding=\"same\"><family>%1</family><accept>").arg(escaped(name));
            // The families are written in the table's order, which is their order of preference.
            for (const QString& family : mapping.families)
                text += QStringLiteral("<family>%1</family>").arg(escaped(family));
            text += QStringLiteral("</accept></alias>\n");
            // qual="first" tests only the first family of the pattern, the name actually asked
            // for, so the weight is not forced when the name turns up further down a fallback
            // list.
            if (mapping.weight != Weight::AsAsked) {
                text += QStringLiteral(
                            "  <match target=\"pattern\"><test name=\"family\" qual=\"first\"><string>%1</string></test>"
                            "<edit name=\"weight\" mode=\"assign\"><const>%2</const></edit></match>\n")
                            .arg(escaped(name), weightName(mapping.weight));
            }
        }
    }
    // Comes last, so the map's rules are read before the system's; ignore_missing lets fontconfig
    // carry on if that file is absent.
    text += QStringLiteral("  <include ignore_missing=\"yes\">%1</include>\n</fontconfig>\n").arg(escaped(defaultConfiguration));
    return text;
}

QString writeConfiguration(const QString& profileFolder)
{
    // FcConfigFilename(nullptr) gives the default configuration file fontconfig would load, or
    // null; the string is fontconfig's and is freed with FcStrFree.
    FcChar8* found = FcConfigFilename(nullptr);
    const QString system =
        found ? QString::fromLocal8Bit(reinterpret_cast<const char*>(found)) : QStringLiteral("/etc/fonts/fonts.conf");
    FcStrFree(found);
    const QByteArray wanted = configurationText(system).toUtf8();
    const QString path = profileFolder + QStringLiteral("/vorvel-fonts.conf");
    QFile current(path);
    // Unchanged bytes leave the file untouched and still return its path.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == wanted)
        return path;
    // The read handle is closed before QSaveFile replaces the file.
    current.close();
    QDir().mkpath(profileFolder);
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed or short
    // write leaves the previous file as it was, and the caller gets an empty path.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(wanted) != wanted.size() || !out.commit())
        return {};
    return path;
}

// A fixed language tag, independent of the system locale.
QString defaultFontLanguage() { return QStringLiteral("zh-cn"); }

}  // namespace vorvel::office::fonts
