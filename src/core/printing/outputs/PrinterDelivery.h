#pragma once

#include "Delivery.h"
#include "core/platform/JobOptions.h"

#include <QHash>
#include <QStringList>

namespace vorvel {

class PrintJobQueue;

// A run's certificates sent to a printer as print jobs, with the template's
// copies and sides, each titled with its copy's file name. A job the print
// system refuses makes its record a failed one.
class PrinterDelivery final : public Delivery {
public:
    PrinterDelivery(PrintJobQueue& queue, QString printer, platform::JobOptions options);

    static constexpr OutputPolicy kPolicy{};
    OutputPolicy policy() const override { return kPolicy; }
    Result<> deliver(const RunRecord& record, const platform::Produced& produced) override;
    void finish(RunOutcome& outcome) override;

    // The titles of the jobs the print system took, in order.
    QStringList sentTitles() const { return m_titles; }

private:
    PrintJobQueue& m_queue;
    QString m_printer;
    platform::JobOptions m_options;
    QStringList m_titles;
    QHash<int, QString> m_titleOf;  // by record
};

}  // namespace vorvel
