#pragma once

#include "BatchDocument.h"
#include "DocumentReuse.h"
#include "OfficeDocument.h"
#include "core/platform/DocumentEngine.h"
#include "core/platform/FileStamp.h"

#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vorvel::office {

// Copies of one template joined in one document that stays loaded, the find
// texts of each copy renamed to places of that copy's own: batch after batch
// of records is filled there, drawn in one export and undone, without
// loading or joining anything again. Filled by Writer's replace, which
// reaches the body, tables, frames, headers and footers but not the text of
// drawing shapes (a template with find texts there is not joined; see
// batchObstacleOf()). Failures of the office are thrown.
class FilledBatch {
public:
    // What a joined document serves: the template as it is now on the disk,
    // the find texts in their order, and the number of copies.
    struct Key {
        QString templatePath;
        platform::FileStamp stamp;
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
    // key's in the same place, draws the whole document into pdfPath, and
    // undoes the filling. Throws when a copy's places are not all there as
    // built. Afterwards spent() when the document could not be brought back
    // as built, or has served as long as it should.
    void draw(const QList<QList<platform::Replacement>>& copies, const QString& pdfPath);
    bool spent() const { return m_spent; }

private:
    explicit FilledBatch(Key key);
    int replaceAll(const QString& find, const QString& replacement);
    void fill(const QList<QList<platform::Replacement>>& copies);

    Key m_key;
    std::unique_ptr<BatchDocument> m_joined;
    css::uno::Reference<css::util::XReplaceable> m_replaceable;
    css::uno::Reference<css::util::XReplaceDescriptor> m_search;
    // Finds every place of every copy.
    css::uno::Reference<css::util::XSearchable> m_searchable;
    css::uno::Reference<css::util::XSearchDescriptor> m_places;
    // How often each copy's place of each find text occurs, as built.
    std::vector<std::vector<int>> m_counts;
    int m_total = 0;
    // The search that fills one copy's place of one find text.
    struct PlaceSearch {
        int copy = 0;
        int find = 0;
        int count = 0;  // occurrences, as built
        KeptSearch kept;
    };
    std::vector<PlaceSearch> m_placeSearches;
    // The search that fills every copy's place of one find text, by find text.
    struct FindSearch {
        int count = 0;
        KeptSearch kept;
    };
    std::vector<FindSearch> m_findSearches;
    int m_uses = 0;
    bool m_inStep = false;  // filling, to be undone
    bool m_spent = false;
};

}  // namespace vorvel::office
