#pragma once

#include "Delivery.h"

namespace vorvel {

class PdfExport;

// A run's certificates filed as PDFs in a folder (PdfExport decides names,
// safe writes and the merged PDF).
class FolderDelivery final : public Delivery {
public:
    explicit FolderDelivery(PdfExport& pdfs);

    static constexpr OutputPolicy kPolicy{};
    OutputPolicy policy() const override { return kPolicy; }
    Result<> deliver(const RunRecord& record, const platform::Produced& produced) override;

private:
    PdfExport& m_pdfs;
};

}  // namespace vorvel
