#pragma once

#include "core/platform/Result.h"
#include "core/printing/run/RecordRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorvel {

namespace platform {
class PdfJoiner;
}

// Where an export puts its PDFs.
struct PdfExportTarget {
    QString folder;           // one PDF per record, named like the record's copy
    QString mergedPath;       // one PDF of them all in record order; empty: none
    QStringList inputs = {};  // files the run reads (the roster): never written
};

// The PDF of a record's certificate as an export names it: the name of its
// copy in the print-record folder, with ".pdf" ("张伟(12).pdf").
QString exportedPdfName(const QString& documentName);

// The merged PDF the window offers for an export into `folder`: the
// template's name and "-合并", numbered on when a record's PDF has that name.
QString mergedPdfPath(const QString& folder, const QString& templatePath, const QList<RunRecord>& records);

// One export run: each drawn certificate is filed in the folder under its
// name, and at the end, when asked, the filed PDFs are joined in record
// order into the merged PDF. A file is written beside its place and renamed
// into it, so no half-written PDF is ever left under a certificate's name.
class PdfExport {
public:
    PdfExport(PdfExportTarget target, platform::PdfJoiner* joiner);

    // Makes the folder when it is missing, and refuses a merged PDF that
    // would take the place of one of the records' PDFs or of an input, by
    // what file it is, whatever names (links, "..") lead to it.
    Result<> prepare(const QList<RunRecord>& records);
    // Files a drawn certificate; its temporary PDF is gone afterwards.
    Result<> deliver(const RunRecord& record, const platform::Produced& copy);
    // True when finish() has PDFs to join: a merged PDF was asked for and
    // any record went through.
    bool joins() const { return !m_target.mergedPath.isEmpty() && !m_files.isEmpty(); }
    // Joins what was filed into the merged PDF, when joins(); the merged
    // PDF holds the records that went through.
    Result<> finish();

    // The PDFs filed so far, in record order.
    QStringList files() const { return m_files; }
    // Where the files went, for the run's closing line:
    // "保存在 D:/证书，合并为 D:/证书/奖状-合并.pdf".
    QString whereText() const;

private:
    PdfExportTarget m_target;
    platform::PdfJoiner* m_joiner;
    QStringList m_files;
    bool m_merged = false;
};

}  // namespace vorvel
