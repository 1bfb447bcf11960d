#pragma once

#include "BatchDocument.h"
#include "DocumentReuse.h"
#include "core/platform/DocumentEngine.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vorvel::office {

// Copies of one template joined in one document that stays loaded, each find
// text of each copy turned into an input field of that copy's own: batch
// after batch of records is filled by setting the fields' contents and drawn
// in one export, without loading, joining, searching or undoing anything
// again. An input field's content is text of its paragraph, laid out and
// drawn as the value replaced in a copy alone is. Places are found by
// Writer's replace, which reaches the body, tables and frames (a template
// with find texts in headers, footers or drawing shapes is not joined; see
// batchObstacleOf()). Failures of the office are thrown.
class FilledBatch {
public:
    // What a joined document serves: the template as it is now on the disk,
    // the find texts in their order, and the number of copies.
    struct Key {
        QString templatePath;
        QDateTime modified;
        qint64 size = 0;
        QStringList findTexts;
        int copies = 0;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const QString& templatePath, const QStringList& findTexts, int copies);

    // Joins the template key.copies times. Fails in the operator's words for
    // a template that is not there or is no text document.
    static Result<std::unique_ptr<FilledBatch>> build(OfficeConnection& connection, const Key& key);
    ~FilledBatch();
    FilledBatch(const FilledBatch&) = delete;
    FilledBatch& operator=(const FilledBatch&) = delete;

    const Key& key() const { return m_key; }
    // Fills copy i with copies[i], each replacement's find text being the
    // key's in the same place, and draws the whole document into pdfPath.
    void draw(const QList<QList<platform::Replacement>>& copies, const QString& pdfPath);

private:
    explicit FilledBatch(Key key);
    int replaceAll(const QString& find, const QString& replacement);
    void turnPlacesIntoFields();

    // Where copy `copy` takes its value for find text `find`.
    struct Field {
        int copy = 0;
        int find = 0;
        css::uno::Reference<css::beans::XPropertySet> field;
        QString content;  // as last set
    };

    Key m_key;
    std::unique_ptr<BatchDocument> m_joined;
    css::uno::Reference<css::util::XReplaceable> m_replaceable;
    css::uno::Reference<css::util::XReplaceDescriptor> m_search;
    // How often each copy's place of each find text occurs, as built.
    std::vector<std::vector<int>> m_counts;
    std::vector<Field> m_fields;
};

}  // namespace vorvel::office
