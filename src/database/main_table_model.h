#pragma once

#include "database/database_context.h"

#include <QAbstractTableModel>

namespace analyzer {

// StringGrid1's content: grid rows 1..5000 (model rows 0..4999) over IndicatorBase through
// RowMap; texts are made when a cell is shown, not stored.
class MainTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MainTableModel(const DatabaseContext& context, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every line may have changed (RefreshTable); selection and scrolling stay.
    void RowsChanged();
    // Titles with their centring spaces, set by the column layout.
    void SetTitles(const QStringList& titles);

    static int GridRow(const QModelIndex& index) { return index.row() + 1; }

private:
    DatabaseContext context_;
    QStringList titles_;
};

} // namespace analyzer
