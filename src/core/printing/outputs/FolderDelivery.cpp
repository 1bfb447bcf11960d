/*
 * Forwards each delivered record to the shared PdfExport, whose result becomes the record's own
 * result.
 */
#include "FolderDelivery.h"

#include "PdfExport.h"

namespace vorvel {

FolderDelivery::FolderDelivery(PdfExport& pdfs)
    : m_pdfs(pdfs)
{
}

Result<> FolderDelivery::deliver(const RunRecord& record, const platform::Produced& produced)
{
    return m_pdfs.deliver(record, produced);
}

}  // namespace vorvel
