#pragma once

#include "core/platform/PdfJoiner.h"

#include <QFile>
#include <QList>

namespace vorvel::test {

// Joins files by writing their bytes one after another, and records every
// join; fails while failWith holds a reason.
class FakePdfJoiner : public platform::PdfJoiner {
public:
    bool join(const QStringList& inputs, const QString& output) override
    {
        joined.append(inputs);
        if (!failWith.isEmpty())
            return false;
        QByteArray all;
        for (const QString& input : inputs) {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            all += file.readAll();
        }
        QFile out(output);
        return out.open(QIODevice::WriteOnly) && out.write(all) == all.size();
    }
    QString lastError() const override { return failWith; }

    QList<QStringList> joined;
    QString failWith;
};

}  // namespace vorvel::test
