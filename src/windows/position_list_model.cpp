/*
 * Serves an order's positions to a list view, reading every cell straight from the order on each
 * call. The only cached value is the currency symbol used for money. The window calls RowChanged
 * and SetCurrencySymbol to repaint rows or the money columns, and the base model changes the
 * included flag through IncludedFlag. Out-of-range rows and columns produce empty values instead
 * of failing.
 */
#include "windows/position_list_model.h"

#include <QColor>
#include <cmath>

#include "foundation/formats.h"
#include "model/order.h"

TPositionListModel::TPositionListModel(TokfOrder& order, QObject* parent) : TEntryListModel(parent), Order(order)
{
}

void TPositionListModel::SetCurrencySymbol(const QString& symbol)
{
    // Setting the same symbol again sends no signal.
    if (symbol == Symbol)
        return;
    Symbol = symbol;
    // Only the Price through Cost columns are repainted, since nothing else shows the symbol. The
    // rowCount() check keeps index(rowCount() - 1, …) from being asked for row -1 when the order
    // is empty.
    if (rowCount() > 0)
        emit dataChanged(index(0, colPrice), index(rowCount() - 1, colCost));
}

void TPositionListModel::RowChanged(int row)
{
    // Rows outside the order are ignored, so a stale row number signals nothing.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int TPositionListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : Order.PositionCount();
}

int TPositionListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TPositionListModel::data(const QModelIndex& index, int role) const
{
    // A stale index past the last position, for example after a delete, yields an empty value
    // instead of reading outside the order.
    if (!index.isValid() || index.row() >= Order.PositionCount())
        return {};
    const TokfConstruction& p = Order.Position(index.row());
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == colIncluded)
        return p.Included ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return column == colPosNo || column == colName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // A position left out of the totals is shown dimmed.
    if (role == Qt::ForegroundRole)
        return p.Included ? QVariant() : QVariant(QColor(Qt::gray));
    if (role != Qt::DisplayRole)
        return {};
    // Sizes are whole millimetres: the overall size is computed in floating point and must not
    // show as 1399 for 1399.9999.
    switch (column) {
    case colPosNo:
        return p.PosNo;
    case colWidth:
        // std::lround rounds halves away from zero, so 1399.5 shows as 1400 and 1399.4 as 1399.
        return QString::number(std::lround(p.OverallSize().Width));
    case colHeight:
        return QString::number(std::lround(p.OverallSize().Height));
    case colNumber:
        return QString::number(p.Number);
    case colName:
        return p.Name;
    case colPrice:
        // Price and cost both use four decimals and the symbol last given to SetCurrencySymbol,
        // which is empty until one is set.
        return Formats().FormatMoney(p.Price, 4, Symbol);
    case colCost:
        return Formats().FormatMoney(p.Cost(), 4, Symbol);
    default:
        return {};
    }
}

bool* TPositionListModel::IncludedFlag(int row)
{
    // The pointer goes straight into the position, so a change through it changes the order
    // itself. Out-of-range rows give null.
    return row >= 0 && row < Order.PositionCount() ? &Order.Position(row).Included : nullptr;
}

QVariant TPositionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == colPosNo || section == colName || section == colIncluded
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Titles are indexed by the column enum; the first belongs to the included-flag column.
    static const char* const titles[ColumnCount] = {"[..]",   "Позиция",      "Ширина", "Высота",
                                                    "Кол-во", "Наименование", "Цена",   "Стоимость"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
