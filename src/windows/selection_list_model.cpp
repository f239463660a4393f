/*
 * A list model that reads its rows directly from the selection. Rewritten holds one flag per row,
 * and its size is the model's row count. Each flag records whether that row was rewritten in
 * place, which decides whether sizes show a decimal. After each change to the selection, the owner
 * must call the matching notifier so the row count stays aligned with the entries. IncludedFlag
 * gives the base class the entry's inclusion flag for the check-box column.
 */
#include "windows/selection_list_model.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

#include "foundation/formats.h"
#include "model/selection.h"

TSelectionListModel::TSelectionListModel(TokfOrderSelection& selection, QObject* parent)
    : TEntryListModel(parent),
      Selection(selection)
{
    // Every row starts as built with the list, so sizes show no decimals.
    Rewritten.assign(static_cast<size_t>(Selection.Count()), false);
}

void TSelectionListModel::Rebuild()
{
    beginResetModel();
    Rewritten.assign(static_cast<size_t>(Selection.Count()), false);
    endResetModel();
}

void TSelectionListModel::RowsAppended()
{
    // The new rows start at the old row count. For example, with 4 rows and 6 entries, rows 4 and
    // 5 are inserted unflagged. If the selection is not longer, nothing happens.
    const int first = static_cast<int>(Rewritten.size());
    if (Selection.Count() <= first)
        return;
    beginInsertRows({}, first, Selection.Count() - 1);
    Rewritten.resize(static_cast<size_t>(Selection.Count()), false);
    endInsertRows();
}

void TSelectionListModel::RowsChanged()
{
    // Every row is flagged, so all sizes now show one decimal. The row count is not changed.
    Rewritten.assign(Rewritten.size(), true);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void TSelectionListModel::RowChanged(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Rewritten[static_cast<size_t>(row)] = true;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TSelectionListModel::RowRemoved(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    // Erasing the flag keeps the following flags aligned with the entries that moved up.
    Rewritten.erase(Rewritten.begin() + row);
    endRemoveRows();
}

int TSelectionListModel::rowCount(const QModelIndex& parent) const
{
    // The count comes from Rewritten, so views see only the rows the model has been told of.
    return parent.isValid() ? 0 : static_cast<int>(Rewritten.size());
}

int TSelectionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSelectionListModel::data(const QModelIndex& index, int role) const
{
    // Both counts are checked, because the selection may change before the model is notified.
    if (!index.isValid() || index.row() >= rowCount() || index.row() >= Selection.Count())
        return {};
    const TokfOrderSelectionItem& e = Selection.Entry(index.row());
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == colIncluded)
        return e.Included ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return column == colWidth || column == colHeight || column == colNumber
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // An entry whose order file is gone (recycled, archived) is marked, so that nobody wonders
    // why printing leaves it out. Checked as shown: the file may go while the window is open.
    if (column == colOrderNo && (role == Qt::DecorationRole || role == Qt::ForegroundRole || role == Qt::ToolTipRole) &&
        !Selection.OrderFileFound(e)) {
        if (role == Qt::DecorationRole)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (role == Qt::ForegroundRole)
            return QColor(Qt::red);
        return QStringLiteral("Файл заказа не найден: %1").arg(Selection.OrderPath(e));
    }
    if (role != Qt::DisplayRole)
        return {};
    // Decimals come from the row's flag: 0 for built rows, 1 for rewritten ones.
    const int decimals = Rewritten[static_cast<size_t>(index.row())] ? 1 : 0;
    switch (column) {
    case colOrderNo: return e.OrderNo;
    case colPosNo: return e.PosNo;
    case colWidth: return Formats().FormatFloat(e.Width, decimals);
    case colHeight: return Formats().FormatFloat(e.Height, decimals);
    case colNumber: return QString::number(e.Number);
    case colName: return e.PosName;
    case colFile: return e.OrderFile;
    default: return {};
    }
}

bool* TSelectionListModel::IncludedFlag(int row)
{
    // The bounds come from the selection, not from rowCount; out of range gives null.
    return row >= 0 && row < Selection.Count() ? &Selection.Entry(row).Included : nullptr;
}

QVariant TSelectionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles are in TColumn order and are read as UTF-8.
    static const char* const titles[ColumnCount] = {"[..]",   "Заказ",  "Позиция",      "Ширина",
                                                    "Высота", "Кол-во", "Наименование", "Файл"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
