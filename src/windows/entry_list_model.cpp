/*
 * A table model base whose subclasses supply each row's included flag through IncludedFlag.
 * setData and ToggleAllIncluded write that flag directly and then tell the view. Drags and drops
 * are offered only as copies, so a drop never makes the view change rows itself. Rebuild and
 * RowsChanged are the two ways a window reports that the document behind the rows changed.
 */
#include "windows/entry_list_model.h"

bool TEntryListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check state of the included column is writable; every other cell or role is
    // refused.
    if (!index.isValid() || index.column() != IncludedColumn || role != Qt::CheckStateRole)
        return false;
    bool* included = IncludedFlag(index.row());
    const bool ticked = value.toInt() == Qt::Checked;
    // A row without a flag, or a value equal to the current one, reports no change, so
    // IncludedChanged fires only on a real toggle.
    if (!included || *included == ticked)
        return false;
    *included = ticked;
    emit dataChanged(index, index);
    emit IncludedChanged(index.row());
    return true;
}

Qt::ItemFlags TEntryListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == IncludedColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// The window moves the entry itself: a drop must never make the view insert or remove rows on
// its own.
Qt::DropActions TEntryListModel::supportedDragActions() const { return Qt::CopyAction; }
Qt::DropActions TEntryListModel::supportedDropActions() const { return Qt::CopyAction; }

void TEntryListModel::Rebuild()
{
    // An empty reset: the rows live in the document, so the reset alone makes the view ask for the
    // row count and data again.
    beginResetModel();
    endResetModel();
}

void TEntryListModel::RowsChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool TEntryListModel::ToggleAllIncluded()
{
    // The new state is the opposite of row 0's, e.g. first unticked gives every row ticked; rows
    // without a flag are skipped.
    const bool* first = rowCount() > 0 ? IncludedFlag(0) : nullptr;
    if (!first)
        return false;
    const bool included = !*first;
    for (int row = 0; row < rowCount(); ++row)
        if (bool* flag = IncludedFlag(row))
            *flag = included;
    RowsChanged();
    return true;
}
