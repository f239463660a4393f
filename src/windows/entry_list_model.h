#pragma once

#include <QAbstractTableModel>

// The rows of a document window's entry list (positions of an order, entries of a selection),
// read straight from the document. The first column is the entry's included check box; rows are
// moved only within the list, by the window itself.
class TEntryListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int IncludedColumn = 0;

    using QAbstractTableModel::QAbstractTableModel;

    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // The entries were added, removed or replaced as a whole.
    virtual void Rebuild();
    // The same rows with new contents (sorted, moved, recalculated, included flags).
    virtual void RowsChanged();
    // Every row's check box the opposite of the first row's; false when the list is empty.
    bool ToggleAllIncluded();

signals:
    // The user ticked or cleared a row's check box; the entry's flag already follows it.
    void IncludedChanged(int row);

protected:
    // The included flag of the entry shown in `row`; nullptr where the row shows none.
    virtual bool* IncludedFlag(int row) = 0;
};
