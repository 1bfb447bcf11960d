#pragma once

#include "Fixtures.h"
#include "OfficeTestRun.h"
#include "backends/office/documents/OfficeDocumentEngine.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vorvel::test {

inline QString fullWidthDigits(int n)
{
    QString digits = QString::number(n);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return digits;
}

// The four spellings of column n, in the order the merge replaces them.
inline QStringList spellings(int n)
{
    const QString ascii = QString::number(n);
    const QString wide = fullWidthDigits(n);
    return {QStringLiteral("|%1|").arg(ascii), QStringLiteral("｜%1｜").arg(ascii), QStringLiteral("|%1|").arg(wide),
            QStringLiteral("｜%1｜").arg(wide)};
}

inline QString textAt(const QList<office::TextPart>& parts, const QString& where)
{
    QStringList texts;
    for (const office::TextPart& part : parts) {
        if (part.where == where)
            texts.append(part.text);
    }
    return texts.join(QLatin1Char('\n'));
}

// A fresh copy at copyPath of the Word 97 fixture made once per test run
// from the flat XML document fodt.
inline QString fixtureCopy(OfficeTestRun& run, const QString& fixture, const QString& fodt, const QString& copyPath)
{
    const QString shared = run.fixture(fixture, [&](const QString& path) {
        const QString source = path + QStringLiteral(".fodt");
        writeText(source, fodt);
        OfficeTestRun::convertToDoc(source, path);
    });
    QFile::remove(copyPath);
    EXPECT_TRUE(QFile::copy(shared, copyPath));
    QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
    return copyPath;
}

// Tests against the real office of this test program, with the generated
// template and blank page.
class OfficeEngineTest : public ::testing::Test {
protected:
    std::unique_ptr<office::OfficeDocumentEngine> makeEngine()
    {
        return std::make_unique<office::OfficeDocumentEngine>(run.settings());
    }

    // A fresh copy of a fixture generated once per test run.
    QString copyOf(const QString& fixture, const QString& fodt, const QString& name)
    {
        return fixtureCopy(run, fixture, fodt, run.folder() + QLatin1Char('/') + name);
    }

    QString templateCopy(const QString& name) { return copyOf(QStringLiteral("template.doc"), placeholderTemplateFodt(), name); }

    QString blankCopy(const QString& name) { return copyOf(QStringLiteral("blank.doc"), blankPageFodt(), name); }

    OfficeTestRun& run = OfficeTestRun::instance();
};

}  // namespace vorvel::test
