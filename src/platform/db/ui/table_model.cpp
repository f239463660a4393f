/*
 * Presents a table object's rows and configured columns to Qt views, reading shown values from the
 * table and writing edits back through its fields. Each column is resolved to a field and a count
 * of decimal places at construction, on reset and on every state change; the places decide
 * formatting, alignment and how typed text is parsed. The constructor's connections reset the
 * model when the row count changes and otherwise repaint only the affected row. Cell edits go
 * through MoveTo and PostPending, which post a row being left and report failures in an error box.
 */
#include "platform/db/ui/table_model.h"

#include <QFontMetrics>

#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"

TTableModel::TTableModel(TTable& table, QList<TGridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), Source(&table), Cols(std::move(columns))
{
    ResolveColumns();
    ShownRows = rowCount();
    connect(&table, &TTable::DataReset, this, &TTableModel::Reset);
    // Entering Insert adds the extra row and leaving it removes that row, so a changed count means
    // a full reset; otherwise only the current row's cells and its indicator are repainted.
    connect(&table, &TTable::StateChanged, this, [this] {
        ResolveColumns();
        if (rowCount() != ShownRows)
            Reset();
        else if (const int row = Source->RecNo() - 1; row >= 0) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, row, row);
        }
    });
    connect(&table, &TTable::RowUpdated, this, [this](int row) {
        // While inserting, the update is drawn on the extra last row, whatever row number the
        // signal carried.
        if (Source->State() == TDataSetState::Insert)
            row = InsertRow();
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void TTableModel::Reset()
{
    beginResetModel();
    // A query's fields are replaced when it runs: the columns are found again.
    ResolveColumns();
    ShownRows = rowCount();
    endResetModel();
}

void TTableModel::ResolveColumns()
{
    // Every column starts unresolved; a column whose field the table lacks stays null, shows
    // nothing and cannot be edited.
    Resolved.assign(static_cast<size_t>(Cols.size()), {});
    if (!Source)
        return;
    for (qsizetype c = 0; c < Cols.size(); ++c) {
        TResolved& r = Resolved[static_cast<size_t>(c)];
        r.Field = Source->FindField(Cols[c].Field);
        if (!r.Field)
            continue;
        switch (r.Field->DataType()) {
        case TFieldType::Decimal: {
            const int def = Source->Def().FieldIndex(r.Field->FieldName());
            // Places come from the table definition when the field is listed there, else 2; -1
            // marks a non-numeric column, which is left-aligned and not parsed as a number.
            r.Decimals = def >= 0 ? Source->Def().Fields[def].Decimals : 2;
            break;
        }
        case TFieldType::Money: r.Decimals = 2; break;
        case TFieldType::Int16:
        case TFieldType::Int32:
        case TFieldType::AutoInc: r.Decimals = 0; break;
        default: r.Decimals = -1;
        }
    }
}

TField* TTableModel::FieldOf(int column) const
{
    if (!Source || column < 0 || column >= static_cast<int>(Resolved.size()))
        return nullptr;
    return Resolved[static_cast<size_t>(column)].Field;
}

int TTableModel::Decimals(int column) const
{
    if (!FieldOf(column))
        return -1;
    return Resolved[static_cast<size_t>(column)].Decimals;
}

int TTableModel::InsertRow() const
{
    if (!Source || Source->State() != TDataSetState::Insert)
        return -1;
    // One past the stored rows: with 10 records the insert row is 10 and rowCount is 11.
    return Source->RecordCount();
}

int TTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !Source || !Source->Active())
        return 0;
    return Source->RecordCount() + (Source->State() == TDataSetState::Insert ? 1 : 0);
}

int TTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Cols.size());
}

QVariant TTableModel::Value(int row, int column) const
{
    TField* field = FieldOf(column);
    if (!field)
        return {};
    // The row being inserted or edited reads the field's current value, so typed changes show
    // before posting; other rows come from the table's stored values.
    const bool editing = Source->State() == TDataSetState::Edit && row == Source->RecNo() - 1;
    if (row == InsertRow() || editing)
        return field->Value();
    return Source->ValueAt(row, field->Index());
}

QString TTableModel::DisplayText(int column, const QVariant& value) const
{
    if (value.isNull())
        return {};
    const TField* field = FieldOf(column);
    if (!field)
        return value.toString();
    switch (field->DataType()) {
    case TFieldType::Decimal:
    case TFieldType::Money: {
        return Formats().FormatFloat(value.toDouble(), Decimals(column));
    }
    case TFieldType::Date: return Formats().FormatDate(value.toDate());
    case TFieldType::Logical: return value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    default: return value.toString();
    }
}

QVariant TTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !Source || !Source->Active())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The edit role gets the same formatted text, so the editor opens on what is shown and setData
    // can compare against it.
    case Qt::EditRole: return DisplayText(index.column(), Value(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return Decimals(index.column()) >= 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Cols.size())
        return Cols[section].Title;
    if (orientation == Qt::Vertical)
        return RowIndicator(section, role);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The row header is an indicator, not a row number: numbers of a 100,000-row table would not fit
// its narrow column, and the grid's user wants to see where the cursor is and whether it edits.
QVariant TTableModel::RowIndicator(int row, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole || !Source || !Source->Active())
        return {};
    // While inserting, only the insert row carries a mark; otherwise only the current row does,
    // with one mark in Edit and another in the other states.
    if (InsertRow() >= 0)
        return row == InsertRow() ? QVariant(QStringLiteral("*")) : QVariant();
    if (row != Source->RecNo() - 1)
        return {};
    return Source->State() == TDataSetState::Edit ? QStringLiteral("I") : QStringLiteral("\u25B6");
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const TField* field = FieldOf(index.column());
    // Editable only when the column has a field and none of the model, the column or the field is
    // read-only.
    if (field && !ReadOnlyTable && !Cols[index.column()].ReadOnly && !field->ReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TTableModel::PostPending()
{
    // With nothing in edit or insert this counts as success, so callers can call it
    // unconditionally before moving or refreshing.
    if (!Source || (Source->State() != TDataSetState::Edit && Source->State() != TDataSetState::Insert))
        return true;
    try {
        Source->Post();
        return true;
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
}

bool TTableModel::MoveTo(int row)
{
    if (!Source || !Source->Active())
        return false;
    // Staying on the insert row, or on the row already in edit, keeps the pending change open; any
    // other row posts it first and stops if that fails.
    if (row == InsertRow())
        return true;
    if (Source->State() != TDataSetState::Browse) {
        if (Source->State() == TDataSetState::Edit && row == Source->RecNo() - 1)
            return true;
        if (!PostPending())
            return false;
    }
    // A row outside the stored range is not moved to but still returns true.
    if (row >= 0 && row < Source->RecordCount() && row != Source->RecNo() - 1)
        Source->SetRecNo(row + 1);
    return true;
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TField* field = FieldOf(index.column());
    // Makes the edited row current, posting another row left in edit; if that post fails the new
    // value is dropped.
    if (!MoveTo(index.row()))
        return false;
    try {
        if (Source->State() == TDataSetState::Browse) {
            if (DisplayText(index.column(), Value(index.row(), index.column())) == value.toString())
                return true; // nothing changed: the row does not go into edit
            Source->Edit();
        }
        QVariant stored = value;
        // Text typed into a numeric column is trimmed and parsed: empty becomes null, a number
        // becomes a double, and text that does not parse is passed to the field unchanged.
        if (Decimals(index.column()) >= 0 && value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            bool ok = false;
            const double number = Formats().ParseFloat(text, &ok);
            stored = text.isEmpty() ? QVariant() : ok ? QVariant(number) : QVariant(text);
        }
        field->SetValue(stored);
        emit dataChanged(index, index);
        return true;
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
}
