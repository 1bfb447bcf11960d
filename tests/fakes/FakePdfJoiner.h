#pragma once

#include "core/platform/PdfJoiner.h"

#include <QFile>
#include <QList>

namespace vorvel::test {

// Joins files by writing their bytes one after another, and records every
// join; fails while failWith holds a reason.
class FakePdfJoiner : public platform::PdfJoiner {
public:
    Result<> join(const QStringList& inputs, const QString& output) override
    {
        joined.append(inputs);
        if (!failWith.isEmpty())
            return failed(failWith);
        if (inputs.isEmpty())
            return failed(QStringLiteral("没有要合并的PDF文件"));
        QByteArray all;
        for (const QString& input : inputs) {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                return failed(QStringLiteral("读取 %1 时出错：%2").arg(input, file.errorString()));
            all += file.readAll();
        }
        QFile out(output);
        if (!out.open(QIODevice::WriteOnly) || out.write(all) != all.size())
            return failed(out.errorString());
        return {};
    }

    QList<QStringList> joined;
    QString failWith;
};

}  // namespace vorvel::test
