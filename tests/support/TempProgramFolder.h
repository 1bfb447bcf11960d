#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vorvel::test {

// A fresh program folder per test, removed afterwards.
class TempProgramFolder {
public:
    TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const;
    void writeBytes(const QString& relative, const QByteArray& bytes) const;
    QByteArray readBytes(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace vorvel::test
