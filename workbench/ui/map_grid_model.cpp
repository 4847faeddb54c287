/*
 * Adapts the Grid to Qt's table model: model row r and column c read grid cell (c + 1, r + 1),
 * because the grid's row 0 and column 0 hold the axis labels, served here as header data. refresh
 * turns the grid's change journal and revision into dataChanged and headerDataChanged signals for
 * the views.
 */
#include "ui/map_grid_model.h"

#include <QColor>

namespace qiro {

MapGridModel::MapGridModel(Grid &g, QObject *parent) : QAbstractTableModel(parent), g_(g) {}

QVariant MapGridModel::data(const QModelIndex &i, int role) const {
    if (!i.isValid())
        return {};
    const int col = i.column() + 1, row = i.row() + 1;
    switch (role) {
    case Qt::BackgroundRole: {
        const Rgb c = g_.color(col, row);
        return QColor(c.r, c.g, c.b);
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: {
        const auto &h = g_.cellHint(col, row);
        return h.empty() ? QVariant() : QVariant(QString::fromStdString(h));
    }
    case Qt::DisplayRole:
        return QString::fromStdString(g_.cell(col, row));
    default:
        return {};
    }
}

QVariant MapGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    const auto &s = o == Qt::Horizontal ? g_.cell(section + 1, 0) : g_.cell(0, section + 1);
    return QString::fromStdString(s);
}

void MapGridModel::refresh() {
    const Grid::Changes changed = g_.takeChanged();
    // A moved revision means the labels changed; it repaints every cell as well as both headers.
    const bool labels = seen_ != g_.revision;
    if (labels || changed.all) {
        seen_ = g_.revision;
        if (labels) {
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        }
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // A journalled cell is a flat index, row times colCount plus column: with colCount 10, cell 23
    // is column 3, row 2, model index (1, 2). Label cells in row 0 or column 0 are skipped.
    for (int cell : changed.cells) {
        const int col = cell % g_.colCount, row = cell / g_.colCount;
        if (col < 1 || row < 1)
            continue;
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i, {Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
    }
}

void MapGridModel::dropPersistentIndexes() {
    // A reset invalidates every persistent index at once.
    beginResetModel();
    endResetModel();
}

} // namespace qiro
