#pragma once

#include "core/roster/RosterModel.h"

#include <QAbstractTableModel>

namespace vorvel {

class RosterEditor;

// Shows a RosterModel in a Qt view: the roster's header row is the view's
// horizontal header and record k is view row k - 1. The record cells can be
// edited in place (not 序号); each edit goes through the roster's editor, so
// it can be undone and is saved as the snapshot.
class RosterTableModel : public QAbstractTableModel, private RosterModel::Observer {
    Q_OBJECT

public:
    explicit RosterTableModel(RosterEditor& editor, QObject* parent = nullptr);
    ~RosterTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    const RosterModel& roster() const { return m_roster; }

Q_SIGNALS:
    void widthsChanged();

private:
    void rosterAboutToReset() override;
    void rosterReset() override;
    void cellChanged(int row, int column) override;
    void columnWidthsChanged() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted() override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved() override;
    void cellsChanged(int firstRow, int lastRow, int column) override;

    RosterEditor& m_editor;
    RosterModel& m_roster;
};

}  // namespace vorvel
