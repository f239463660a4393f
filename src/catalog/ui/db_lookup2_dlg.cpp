/*
 * Implements the lookup chooser, in which the user picks one row of a table, together with helpers
 * that read and write a linked field of the caller's table. Execute sets up the prompt, records
 * the table's filter and order in a TTableState, and applies an optional filter. It then builds a
 * read-only model over the chosen columns, sizes the dialog to fit, and places the cursor on the
 * linked field's value. After the modal loop, OK reads the key from the table's current row and
 * stores it in the linked field. Finally the model is detached and deleted.
 */
#include "catalog/ui/db_lookup2_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/field_display.h"
#include "catalog/ui/table_state.h"
#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/table_model.h"

QString LinkedFieldText(const TLinkedField& linked)
{
    // Returns an empty string when no link is set or the linked table is closed.
    if (!linked.IsSet() || !linked.Table->Active())
        return {};
    return linked.Table->FieldByName(linked.Field).AsString();
}

void StoreInLinkedField(const TLinkedField& linked, const QVariant& key)
{
    if (!linked.IsSet() || !linked.Table->Active())
        return;
    // A table already in Edit or Insert state receives the value directly. A closed table receives
    // nothing.
    if (linked.Table->State() == TDataSetState::Browse)
        linked.Table->Edit();
    linked.Table->FieldByName(linked.Field).SetValue(key);
}

// Returns true when the event was consumed, so the grid does not also handle it. All other events
// return false and pass on.
bool HandleChooserGridKey(QDialog& dialog, TDataGrid& grid, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        dialog.accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        dialog.accept();
        return true;
    }
    if (key->key() == Qt::Key_F3) {
        // F3 toggles between selecting whole rows and selecting single cells.
        const bool rows = grid.selectionBehavior() == QAbstractItemView::SelectRows;
        grid.setSelectionBehavior(rows ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
        // The mark follows at once, not at the next move.
        grid.setCurrentIndex(grid.currentIndex());
        return true;
    }
    return false;
}

TDBLookup2Dlg::TDBLookup2Dlg(QWidget* parent)
    : QDialog(parent), Memo(new QLabel), Grid(new TDataGrid), OKBut(new QPushButton(QStringLiteral("OK"))),
      CancelBut(new QPushButton(QStringLiteral("Отмена")))
{
    setObjectName(QStringLiteral("DBLookup2Dlg"));
    setWindowTitle(QStringLiteral("Список"));
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAlignment(Qt::AlignCenter);
    Memo->setWordWrap(true);
    Memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    Memo->setPalette(palette);

    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->KeyCommands = false;
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // Key presses reach the grid itself, while mouse double clicks arrive at its viewport, so both
    // need the filter.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);

    OKBut->setObjectName(QStringLiteral("OKBut"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(OKBut, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBut, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addWidget(Grid, 1);
    layout->addWidget(buttons);
    resize(460, 340);
}

TDBLookup2Dlg::~TDBLookup2Dlg() = default;

bool TDBLookup2Dlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Grid || watched == Grid->viewport()) && HandleChooserGridKey(*this, *Grid, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TDBLookup2Dlg::Execute(TTable& table, const QString& keyField, const QString& prompt, const QString& caption,
                            const QString& filter, const TLinkedField& linked, const QStringList& columns)
{
    setWindowTitle(caption);
    Table = &table;
    KeyField = keyField;
    Linked = linked;
    // Clears the key so that a previous call's choice never survives into this one.
    Key = QVariant();
    Memo->setText(prompt);

    TTableState state(table);
    if (!filter.isEmpty()) {
        // The filter is switched off before the new text is set, then switched on and the cursor
        // moved to the first matching row.
        table.SetFiltered(false);
        table.SetFilter(filter);
        table.SetFiltered(true);
        table.First();
    }

    QList<TGridColumn> gridColumns;
    // With no columns given, only the key field is shown.
    for (const QString& field : columns.isEmpty() ? QStringList{keyField} : columns) {
        const TFieldDisplay display = FieldDisplay(table, field);
        gridColumns.append({field, display.Label, display.Width, true});
    }
    // Drops any model left over from an earlier call; normally it is already null here.
    delete Model;
    Model = new TTableModel(table, gridColumns, this);
    Model->SetReadOnly(true);
    Grid->SetTableModel(Model);
    // Wide enough for the columns' natural widths, so that names are not cut.
    int width = Grid->verticalHeader()->width() + 2 * Grid->frameWidth() + 48;
    for (int c = 0; c < Model->columnCount(); ++c)
        width += Grid->columnWidth(c);
    resize(qBound(460, width, 900), height());
    PositionOnLinked();
    Grid->setFocus();

    const bool ok = exec() == QDialog::Accepted;
    // The key is read only after OK on an open, non-empty table. Cancel, or OK on an empty list,
    // leaves Key null; OK still returns true.
    if (ok && table.Active() && !table.IsEmpty()) {
        Key = table.FieldByName(keyField).Value();
        StoreInLinkedField(Linked, Key);
    }
    // The grid lets go of the table before its filter comes back.
    Grid->SetTableModel(nullptr);
    delete Model;
    Model = nullptr;
    return ok;
}

void TDBLookup2Dlg::PositionOnLinked()
{
    // Moves the table to the row whose key matches the linked field's current text, ignoring case.
    if (Linked.IsSet() && Table->Active()) {
        const QString value = LinkedFieldText(Linked);
        if (!value.isEmpty())
            Table->Locate(KeyField, value, loCaseInsensitive);
    }
    // Points the grid at the table's current row; RecNo is 1-based while model rows start at 0.
    if (Table->Active() && Table->RecNo() > 0)
        Grid->setCurrentIndex(Model->index(Table->RecNo() - 1, 0));
}
