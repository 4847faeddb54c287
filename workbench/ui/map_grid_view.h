#pragma once
// The map grid: a table view over the Grid state; reloads when its revision moves.

#include <QAbstractTableModel>

#include "form/controls.h"

namespace qiro {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid& g, QObject* parent = nullptr) : QAbstractTableModel(parent), g_(g) {}
    int rowCount(const QModelIndex& = {}) const override { return g_.rowCount; }
    int columnCount(const QModelIndex& = {}) const override { return g_.colCount; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        return QString::fromStdString(g_.cell(i.column(), i.row()));
    }
    void refresh()
    {
        if (seen_ == g_.revision)
            return;
        seen_ = g_.revision;
        emit dataChanged(index(0, 0), index(g_.rowCount - 1, g_.colCount - 1));
    }

private:
    Grid& g_;
    int seen_ = -1;
};

} // namespace qiro
