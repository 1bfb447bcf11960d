#pragma once

#include "core/platform/PdfSplitter.h"

#include <QFile>
#include <QList>
#include <mutex>
#include <numeric>

namespace vorvel::test {

// Cuts the fake office's "PDFs", whose pages are the pieces of their text
// between form feeds, and records every cut; fails while failWith holds a
// reason. One serves every lane, as the program's does, so it records under
// a lock.
class FakePdfSplitter : public platform::PdfSplitter {
public:
    Result<> split(const QString& input, const QList<int>& pageCounts, const QStringList& outputs) override
    {
        {
            const std::lock_guard lock(m_mutex);
            splits.append(outputs);
            if (!failWith.isEmpty())
                return failed(failWith);
        }
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("读取 %1 时出错：%2").arg(input, file.errorString()));
        const QStringList pages = QString::fromUtf8(file.readAll()).split(u'\f');
        if (pageCounts.size() != outputs.size() || std::accumulate(pageCounts.begin(), pageCounts.end(), 0) != pages.size())
            return failed(QStringLiteral("PDF %1 有 %2 页").arg(input).arg(pages.size()));
        qsizetype next = 0;
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            const QByteArray piece = pages.mid(next, pageCounts.at(i)).join(u'\f').toUtf8();
            next += pageCounts.at(i);
            if (outputs.at(i).isEmpty())
                continue;
            QFile out(outputs.at(i));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(piece) != piece.size())
                return failed(out.errorString());
        }
        return {};
    }

    // Read and set while no run is under way.
    QList<QStringList> splits;
    QString failWith;

private:
    std::mutex m_mutex;
};

}  // namespace vorvel::test
