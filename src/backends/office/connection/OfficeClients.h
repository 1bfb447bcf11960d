#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace vorvel::office {

// Which running Vorvel holds which documents open in the shared office. Each
// program keeps a small file named after its process in the office profile;
// documents that no running program claims were left by one that died and
// may be closed.
class OfficeClients {
public:
    explicit OfficeClients(QString folder);

    void add(const QString& path);
    void remove(const QString& path);
    void clear();

    // Paths held by other Vorvels that still run. Files of programs that have
    // ended are deleted on the way.
    QSet<QString> heldByOthers() const;

private:
    void write() const;
    QString m_folder;
    QString m_ownFile;
    QStringList m_paths;
};

}  // namespace vorvel::office
