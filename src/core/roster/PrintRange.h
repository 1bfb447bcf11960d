#pragma once

#include <QObject>
#include <QString>

namespace vorvel {

// The range boxes 编辑框1 (first record) and 编辑框2 (last record) as texts;
// the window's edit boxes show and edit them.
class PrintRange : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString firstText() const { return m_first; }
    QString lastText() const { return m_last; }

    // Every edit of the first box runs followStart, also one that leaves
    // its text as it was.
    void setFirstText(const QString& text);
    void setLastText(const QString& text);

    // The last box receives the first box's text.
    void followStart();
    // Puts text into the first box, then the first box's text into the last.
    void setSingle(const QString& text);
    // The grid's cursor moved to row: a record row makes the range that record;
    // the header row (0) changes nothing.
    void selectGridRow(int row);

Q_SIGNALS:
    void firstTextChanged(const QString& text);
    void lastTextChanged(const QString& text);

private:
    QString m_first;
    QString m_last;
};

}  // namespace vorvel
