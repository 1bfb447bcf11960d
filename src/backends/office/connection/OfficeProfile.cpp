#include "OfficeProfile.h"

#include "OfficePipe.h"
#include "OfficeSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <sys/stat.h>

namespace vorvel::office {

namespace {

// A name whose socket is taken is passed over; a random one is free at once.
constexpr int kNameTries = 8;

QString installedVersion(const QString& programFolder)
{
    QFile file(programFolder + QStringLiteral("/../share/registry/main.xcd"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression pattern(QStringLiteral(R"(<prop oor:name="ooSetupVersion">\s*<value>([0-9.]+)</value>)"));
    return pattern.match(QString::fromUtf8(file.readAll())).captured(1);
}

QString item(const QString& path, const QString& name, const QString& value)
{
    return QStringLiteral(R"(<item oor:path="%1"><prop oor:name="%2" oor:op="fuse"><value>%3</value></prop></item>)")
        .arg(path, name, value);
}

}  // namespace

QString randomInstallationName()
{
    QRandomGenerator* random = QRandomGenerator::system();
    return QStringLiteral("installation-%1%2")
        .arg(random->generate64(), 16, 16, QLatin1Char('0'))
        .arg(random->generate64(), 16, 16, QLatin1Char('0'));
}

Installation installationForStart(const QString& profileFolder, const std::function<QString()>& freshName)
{
    QDir().mkpath(profileFolder);
    ::chmod(QFile::encodeName(profileFolder).constData(), 0700);
    // The path the office resolves the installation to, so the socket
    // looked at below is the one it makes.
    const QString canonical = QFileInfo(profileFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? profileFolder : canonical;
    Installation chosen;
    for (int tries = 0; tries < kNameTries && chosen.folder.isEmpty(); ++tries) {
        const QString fresh = folder + u'/' + freshName();
        const pipe::SocketCheck check = pipe::checkSocket(singleInstancePipeName(fresh));
        if (check.state == pipe::SocketState::Absent) {
            chosen.folder = fresh;
        } else if (check.state == pipe::SocketState::Foreign) {
            qWarning(
                "Vorvel: the office's single-instance socket %s belongs to another account; "
                "starting the office under another profile name",
                qPrintable(check.path));
            chosen.notice = pipe::takenStartNotice(check);
        }
    }
    if (chosen.folder.isEmpty())
        return chosen;
    const QStringList earlier =
        QDir(folder).entryList({QStringLiteral("installation-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    if (!earlier.isEmpty() && QDir(folder).rename(earlier.first(), chosen.folder))
        return chosen;
    QDir().mkdir(chosen.folder);
    QDir(folder).rename(QStringLiteral("user"), chosen.folder + QStringLiteral("/user"));
    return chosen;
}

void prepareProfile(const OfficeSettings& settings, const QString& installation)
{
    QStringList wanted;
    const QString version = installedVersion(settings.programFolder);
    if (!version.isEmpty())
        wanted.append(item(QStringLiteral("/org.openoffice.Setup/Product"), QStringLiteral("ooSetupLastVersion"), version));
    wanted.append(item(QStringLiteral("/org.openoffice.Office.Common/Misc"), QStringLiteral("UseDocumentOOoLockFile"),
                       QStringLiteral("false")));
    wanted.append(item(QStringLiteral("/org.openoffice.Office.Common/Misc"), QStringLiteral("UseDocumentSystemFileLocking"),
                       QStringLiteral("false")));
    // Asian text whose language a template does not mark is Chinese (PRC):
    // it takes the simplified forms of the CJK fonts, not the Japanese ones.
    wanted.append(item(QStringLiteral("/org.openoffice.Office.Linguistic/General"), QStringLiteral("DefaultLocale_CJK"),
                       QStringLiteral("zh-CN")));
    // Workbooks read as a Chinese Excel shows them, whatever the machine's
    // locale: the Chinese built-in date formats that such files give by
    // number only (e.g. 31, 2000年1月1日) and Chinese numerals need the
    // office's own locale setting to be Chinese.
    wanted.append(
        item(QStringLiteral("/org.openoffice.Setup/L10N"), QStringLiteral("ooSetupSystemLocale"), QStringLiteral("zh-CN")));
    // A picture a template links to on the network is never fetched (a
    // pupil list's privacy, and a hang when offline): the office draws what
    // the file holds of it, or an empty frame.
    wanted.append(item(QStringLiteral("/org.openoffice.Office.Common/Security/Scripting"),
                       QStringLiteral("BlockUntrustedRefererLinks"), QStringLiteral("true")));

    const QString folder = installation + QStringLiteral("/user");
    const QString path = folder + QStringLiteral("/registrymodifications.xcu");
    QString text;
    QFile current(path);
    if (current.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(current.readAll());
    current.close();
    const QString end = QStringLiteral("</oor:items>");
    if (!text.contains(end)) {
        text = QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                   "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n") +
               end + QLatin1Char('\n');
    }
    bool changed = false;
    for (const QString& line : wanted) {
        if (text.contains(line))
            continue;
        // The same setting with another value is on a line of its own.
        const QString key = line.left(line.indexOf(QStringLiteral("oor:op=")));
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeIf([&](const QString& l) { return l.startsWith(key); });
        text = lines.join(QLatin1Char('\n'));
        text.insert(text.lastIndexOf(end), line + QLatin1Char('\n'));
        changed = true;
    }
    if (!changed)
        return;
    QDir().mkpath(folder);
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text.toUtf8());
        out.commit();
    }
}

}  // namespace vorvel::office
