#include "database/main_table_model.h"

#include "database/database_context.h"
#include "database/main_table.h"

namespace analyzer {

MainTableModel::MainTableModel(const DatabaseContext& context, QObject* parent)
    : QAbstractTableModel(parent), context_(context) {
    for (int c = 0; c < GridColumnCount; ++c) {
        titles_ << ColumnTitle(c);
    }
}

int MainTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and a table's cells have no children.
    return parent.isValid() ? 0 : GridRowCount;
}

int MainTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridColumnCount;
}

QVariant MainTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return CellText(context_, GridRow(index), index.column());
}

QVariant MainTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The bound is the list's own size, because SetTitles takes a list of whatever length.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= titles_.size()) {
        return {};
    }
    return titles_[section];
}

void MainTableModel::RowsChanged() {
    // A model reset instead would make the view drop its current line.
    Q_EMIT dataChanged(index(0, 0), index(GridRowCount - 1, GridColumnCount - 1));
}

void MainTableModel::SetTitles(const QStringList& titles) {
    titles_ = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, GridColumnCount - 1);
}

} // namespace analyzer
