#pragma once

#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorvel::office {

// The texts Writer's replace-all searches, in writerTexts' order.
std::vector<css::uno::Reference<css::text::XText>> searchedTexts(const css::uno::Reference<css::frame::XModel>& model);

// A copy, kept in the program, of the text that Writer's replace-all searches:
// the body with its tables, every header and footer, text frames, footnotes
// and endnotes. A replace whose find text the copy does not hold cannot match
// and needs no call to the office. The copy follows each replace the office
// runs; when the office's count of replacements disagrees with the copy's,
// the copy is dropped and every later replace goes to the office.
class WriterTextCopy {
public:
    // Reads the text from the office; without it (a read failed) nothing is
    // ever skipped.
    void load(const css::uno::Reference<css::frame::XModel>& model);

    // False only when the find text certainly does not occur.
    bool mayOccur(const QString& findText) const;
    // Applies a replace the office ran and reported `replaced` hits for.
    void replaced(const QString& findText, const QString& replacement, int replaced);

    bool usable() const { return m_parts.has_value(); }
    // The text as read, for documents opened from the same bytes later.
    std::optional<QStringList> parts() const { return m_parts; }
    void assign(QStringList parts) { m_parts = std::move(parts); }

private:
    std::optional<QStringList> m_parts;
};

}  // namespace vorvel::office
