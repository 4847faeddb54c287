#pragma once
// The map grid as a table model over the MAPGrid state: cells 1..246 x 1..256,
// the axis labels of column 0 and row 0 as headers. Only the cells that the
// state journalled as changed are repainted, or all when it lost count.

#include <QAbstractTableModel>

#include "form/controls.h"

namespace qiro {

class MapGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit MapGridModel(Grid &g, QObject *parent = nullptr);
    int rowCount(const QModelIndex & = {}) const override { return g_.rowCount - 1; }
    int columnCount(const QModelIndex & = {}) const override { return g_.colCount - 1; }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // Repaints what changed since the last call.
    void refresh();
    // Lets go of every persistent index into the model in one step.
    void dropPersistentIndexes();

  private:
    Grid &g_;
    int seen_ = -1;
};

} // namespace qiro
