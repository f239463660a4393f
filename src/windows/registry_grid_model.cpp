/*
 * A registry table model with a check-box column for marks. Marks are kept as order numbers in
 * Marked rather than as rows, so they survive re-reads of the table. Each change emits dataChanged
 * for the affected mark cells and then MarksChanged. Marks filters out numbers no longer present
 * but leaves them in Marked. All cells are read-only apart from the mark box.
 */
#include "windows/registry_grid_model.h"

#include <QSet>

namespace {
QList<TGridColumn> RegistryColumns()
{
    // The order matches TColumn, so Selected is column 0, colMark.
    return {{QStringLiteral("Selected"), QStringLiteral("[...]"), 3, true},
            {QStringLiteral("No"), QStringLiteral("Номер заказа"), 16, true},
            {QStringLiteral("RegDate"), QStringLiteral("Дата"), 12, true},
            {QStringLiteral("Customer"), QStringLiteral("Заказчик"), 28, true},
            {QStringLiteral("Object"), QStringLiteral("Объект"), 28, true},
            {QStringLiteral("Cost"), QStringLiteral("Стоимость"), 14, true}};
}
} // namespace

TRegistryGridModel::TRegistryGridModel(TTable& table, QObject* parent)
    : TTableModel(table, RegistryColumns(), parent)
{
    if (TField* no = table.FindField(QStringLiteral("No")))
        NoField = no->Index();
}

QString TRegistryGridModel::NumberAt(int row) const { return Table().ValueAt(row, NoField).toString(); }

bool TRegistryGridModel::IsMarked(int row) const
{
    const QString number = NumberAt(row);
    // A row with an empty number can never be marked.
    return !number.isEmpty() && Marked.contains(number);
}

void TRegistryGridModel::SetMarked(int row, bool marked)
{
    const QString number = NumberAt(row);
    // Rows with no number and unchanged states emit nothing.
    if (number.isEmpty() || Marked.contains(number) == marked)
        return;
    if (marked)
        Marked << number;
    else
        Marked.removeAll(number);
    MarkChanged(row);
    emit MarksChanged();
}

void TRegistryGridModel::MarkRange(int from, int to)
{
    const int step = from <= to ? 1 : -1;
    // The step follows the direction, and to is inclusive. From 5 to 2 appends rows 5, 4, 3, 2 in
    // that order, and from equal to to marks one row. MarksChanged fires once, even if no row was
    // new.
    for (int row = from;; row += step) {
        const QString number = NumberAt(row);
        if (!number.isEmpty() && !Marked.contains(number)) {
            Marked << number;
            MarkChanged(row);
        }
        if (row == to)
            break;
    }
    emit MarksChanged();
}

void TRegistryGridModel::MarkAll()
{
    // An inactive table counts as having no rows.
    const int rows = Table().Active() ? Table().RecordCount() : 0;
    if (rows > 0)
        MarkRange(0, rows - 1);
}

void TRegistryGridModel::ClearMarks()
{
    if (Marked.isEmpty())
        return;
    Marked.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, colMark), index(rowCount() - 1, colMark));
    emit MarksChanged();
}

QStringList TRegistryGridModel::Marks() const
{
    if (Marked.isEmpty() || !Table().Active())
        return {};
    QSet<QString> present;
    // This collects the numbers present, then keeps Marked's order while dropping absent ones.
    for (int row = 0, rows = Table().RecordCount(); row < rows; ++row)
        present.insert(NumberAt(row));
    QStringList marks;
    for (const QString& number : Marked)
        if (present.contains(number))
            marks << number;
    return marks;
}

void TRegistryGridModel::MarkChanged(int row)
{
    const QModelIndex cell = index(row, colMark);
    emit dataChanged(cell, cell);
}

QVariant TRegistryGridModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == colMark) {
        if (role == Qt::CheckStateRole)
            return IsMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    return TTableModel::data(index, role);
}

bool TRegistryGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && index.column() == colMark && role == Qt::CheckStateRole) {
        // Only Qt::Checked marks; any other state unmarks. True is returned even when nothing
        // changed.
        SetMarked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    return TTableModel::setData(index, value, role);
}

Qt::ItemFlags TRegistryGridModel::flags(const QModelIndex& index) const
{
    // Editing is removed from every column, and only the mark column gains a check box.
    Qt::ItemFlags f = TTableModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.isValid() && index.column() == colMark)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
