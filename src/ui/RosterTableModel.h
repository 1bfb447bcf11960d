#pragma once

#include "core/roster/RosterModel.h"

#include <QAbstractTableModel>

namespace vorvel {

// Shows a RosterModel in a Qt view: the roster's header row is the view's
// horizontal header and record k is view row k - 1. Read-only: the roster is
// edited in the spreadsheet it came from and pasted or imported again.
class RosterTableModel : public QAbstractTableModel, private RosterModel::Observer {
    Q_OBJECT

public:
    explicit RosterTableModel(RosterModel& roster, QObject* parent = nullptr);
    ~RosterTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    const RosterModel& roster() const { return m_roster; }

Q_SIGNALS:
    void widthsChanged();

private:
    void rosterAboutToReset() override;
    void rosterReset() override;
    void cellChanged(int row, int column) override;
    void columnWidthsChanged() override;

    RosterModel& m_roster;
};

}  // namespace vorvel
