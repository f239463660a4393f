#pragma once

#include "windows/entry_list_model.h"

class TokfOrder;

// The rows of the order window's position list, read straight from the order: one row per
// position in the order's order. The window tells the model when the positions change.
class TPositionListModel : public TEntryListModel
{
    Q_OBJECT
public:
    enum TColumn {
        colIncluded = IncludedColumn, colPosNo, colWidth, colHeight, colNumber, colName, colPrice, colCost, ColumnCount
    };

    explicit TPositionListModel(TokfOrder& order, QObject* parent = nullptr);

    // Money is shown with the order's currency symbol and four decimals.
    void SetCurrencySymbol(const QString& symbol);

    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool* IncludedFlag(int row) override;

    TokfOrder& Order;
    QString Symbol;
};
