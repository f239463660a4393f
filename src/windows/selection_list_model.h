#pragma once

#include "windows/entry_list_model.h"
#include <vector>

class TokfOrderSelection;

// The rows of the selection window's list, read straight from the selection: one row per entry.
// Sizes show without decimals in rows built with the list and with one decimal in rows rewritten
// in place afterwards (sorted, moved, replaced), as the window always showed them.
class TSelectionListModel : public TEntryListModel
{
    Q_OBJECT
public:
    enum TColumn {
        colIncluded = IncludedColumn, colOrderNo, colPosNo, colWidth, colHeight, colNumber, colName, colFile, ColumnCount
    };

    explicit TSelectionListModel(TokfOrderSelection& selection, QObject* parent = nullptr);

    // The entries were added, removed or replaced as a whole: the list is built anew.
    void Rebuild() override;
    // Entries appended at the end get rows of their own.
    void RowsAppended();
    // The same rows with new contents, rewritten in place.
    void RowsChanged() override;
    void RowChanged(int row);
    void RowRemoved(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool* IncludedFlag(int row) override;

    TokfOrderSelection& Selection;
    std::vector<bool> Rewritten;
};
