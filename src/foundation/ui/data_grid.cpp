/*
 * A table view over a TTableModel that keeps its current row in step with the table's record
 * cursor, edits numeric columns with a TNumEdit and maps keys to inserting, copying, pasting,
 * deleting and cancelling records. A change of row in the view moves the table through MoveTo, and
 * the Moving flag stops the model-reset handler and currentChanged from reacting to what that move
 * itself causes. Errors from table operations run under Guarded are shown, not passed on. Until
 * SetTableModel is given a model, most methods return at once.
 */
#include "foundation/ui/data_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/num_edit.h"
#include "foundation/ui/table_model.h"

// The numeric cell editor of the grids: a TNumEdit with the column's places.
class TNumDelegate : public QStyledItemDelegate
{
public:
    explicit TNumDelegate(TTableModel* model, QObject* parent) : QStyledItemDelegate(parent), Model(model) {}

    // A column whose places are below 0 keeps the default editor; 0 places gives an integer
    // editor, more a float one (2 places: nsFloat with 2 decimals).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int decimals = Model->Decimals(index.column());
        if (decimals < 0)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new TNumEdit(parent);
        edit->SetNumStyle(decimals > 0 ? nsFloat : nsInteger);
        edit->SetDecimals(decimals);
        return edit;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The TNumEdit is completed before the base class reads its value into the model.
        if (auto* edit = qobject_cast<TNumEdit*>(editor))
            edit->Complete();
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TTableModel* Model;
};

namespace {
// Any std::exception from body is shown as an error message instead of leaving the event handler
// that called it.
template <typename F>
void Guarded(F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}
} // namespace

TDataGrid::TDataGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(18);
    setAlternatingRowColors(false);
}

void TDataGrid::SetTableModel(TTableModel* model)
{
    Model = model;
    setModel(model);
    if (!model)
        return;
    // Only a delegate owned by the grid is deleted; one parented elsewhere is left to its owner.
    QAbstractItemDelegate* old = itemDelegate();
    setItemDelegate(new TNumDelegate(model, this));
    if (old && old->parent() == this)
        old->deleteLater();
    // The column is remembered before a reset so that afterwards the current cell returns to the
    // table's record in that column; while Moving, currentChanged restores the cell itself.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ResetColumn = currentIndex().column(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (!Moving)
            RestoreCurrent(ResetColumn);
    });
    FitColumns();
    // RecNo is 1-based and the view's rows 0-based, so record 1 is row 0.
    if (model && model->Table().Active() && model->Table().RecNo() > 0)
        setCurrentIndex(model->index(model->Table().RecNo() - 1, 0));
}

void TDataGrid::FitColumns()
{
    if (!Model)
        return;
    // A column's width is its Width in average characters plus 10 pixels, but never narrower than
    // its title plus 16: Width 8 at 7 pixels a character gives 66 unless the title needs more.
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < Model->columnCount(); ++c) {
        const int byTitle = fontMetrics().horizontalAdvance(Model->Columns()[c].Title) + 16;
        setColumnWidth(c, qMax(Model->Columns()[c].Width * charWidth + 10, byTitle));
    }
}

void TDataGrid::CommitEdit()
{
    if (!Editing())
        return;
    QWidget* editor = CellEditor();
    if (!editor)
        return;
    // The value is committed before the editor closes, so the edit reaches the model instead of
    // being dropped.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QWidget* TDataGrid::CellEditor() const
{
    if (!Editing())
        return nullptr;
    QWidget* focused = QApplication::focusWidget();
    if (focused && viewport()->isAncestorOf(focused))
        return focused;
    // Without keyboard focus (a window in the background) the editor is still the viewport's child.
    for (QWidget* child : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

bool TDataGrid::CanModify() const { return Model && Model->CanModify() && Model->Table().Active(); }

// The selection's rows, sorted and each once; a single row counts as no marks, so DeleteRows then
// works on the current record.
QList<int> TDataGrid::MarkedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (rows.size() < 2)
        rows.clear();
    return rows;
}

void TDataGrid::ClearMarks()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only a change of row moves the table; a move within the same row, or one caused while
    // Moving, does not.
    if (!Model || Moving || !current.isValid() || (previous.isValid() && current.row() == previous.row()))
        return;
    const int column = current.column();
    // Moving is set while MoveTo runs so that the reset handler and a nested currentChanged leave
    // the current cell alone.
    Moving = true;
    const bool moved = Model->MoveTo(current.row());
    Moving = false;
    // The restore is queued so that it runs after the view has finished applying this change of
    // current cell.
    if (!moved) {
        // The row left could not be posted: the cursor stays on it, in edit.
        QMetaObject::invokeMethod(this, [this, column] { RestoreCurrent(column); }, Qt::QueuedConnection);
        return;
    }
    // Posting the row left may have rebuilt the rows under the view.
    if (!currentIndex().isValid())
        RestoreCurrent(column);
}

void TDataGrid::RestoreCurrent(int column)
{
    if (!Model)
        return;
    // While a row is being inserted the cursor belongs to it; otherwise to the table's record. The
    // column is clamped to the model's columns.
    const int row = Model->InsertRow() >= 0 ? Model->InsertRow() : Model->Table().RecNo() - 1;
    if (row >= 0 && row < Model->rowCount())
        setCurrentIndex(Model->index(row, qBound(0, column, Model->columnCount() - 1)));
}

void TDataGrid::InsertRow()
{
    // When the pending edit cannot be posted, nothing is appended.
    if (!CanModify() || !Model->PostPending())
        return;
    Guarded([&] {
        Model->Table().Append();
        const int row = Model->InsertRow();
        setCurrentIndex(Model->index(row, qMax(0, currentIndex().column())));
    });
}

void TDataGrid::CopyCellText()
{
    const QModelIndex index = currentIndex();
    if (!Model || !index.isValid())
        return;
    QString text = Model->data(index, Qt::DisplayRole).toString();
    // A lookup column copies the key it shows a name for.
    const QString keyField = Model->Columns()[index.column()].KeyField;
    if (TField* key = keyField.isEmpty() ? nullptr : Model->Table().FindField(keyField))
        text = Model->Table().ValueAt(index.row(), key->Index()).toString();
    QApplication::clipboard()->setText(text);
}

void TDataGrid::PasteCellText()
{
    const QModelIndex index = currentIndex();
    if (!CanModify() || !index.isValid())
        return;
    const QString text = QApplication::clipboard()->text();
    const QString keyField = Model->Columns()[index.column()].KeyField;
    if (keyField.isEmpty()) {
        Model->setData(index, text, Qt::EditRole);
        return;
    }
    // A key column writes the key field of the table's current record, so the table must first
    // stand on that row; if it cannot move there, nothing is pasted.
    if (!Model->MoveTo(index.row()))
        return;
    Guarded([&] {
        if (Model->Table().State() == TDataSetState::Browse)
            Model->Table().Edit();
        Model->Table().FieldByName(keyField).SetValue(text);
    });
}

void TDataGrid::DeleteRows(bool all)
{
    if (!CanModify() || Model->Table().IsEmpty())
        return;
    TTable& table = Model->Table();
    QList<int> rows = MarkedRows();
    // With all set, every row is deleted; with no marked rows, the current record; otherwise the
    // marked rows. Each case asks first when AskBeforeDelete is set.
    if (all) {
        if (AskBeforeDelete && !ShowConfirm(QStringLiteral("Удалить все записи?")))
            return;
        rows.clear();
        for (int r = 0; r < table.RecordCount(); ++r)
            rows << r;
    } else if (rows.isEmpty()) {
        if (AskBeforeDelete && !ShowConfirm(QStringLiteral("Удалить запись?")))
            return;
    } else if (AskBeforeDelete && !ShowConfirm(QStringLiteral("Удалить %1 записей?").arg(rows.size()))) {
        return;
    }
    // A pending edit or insert is cancelled before deleting.
    if (table.State() != TDataSetState::Browse)
        table.Cancel();
    Guarded([&] {
        if (rows.isEmpty()) {
            if (currentIndex().isValid())
                table.SetRecNo(currentIndex().row() + 1);
            table.Delete();
            return;
        }
        // Marked rows from the last up, so the row numbers still to come stay valid.
        setUpdatesEnabled(false);
        // If a delete throws, controls and updates are switched back on before the error goes on
        // to Guarded, so the grid is not left frozen.
        table.DisableControls();
        try {
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                table.SetRecNo(*it + 1);
                table.Delete();
            }
        } catch (...) {
            table.EnableControls();
            setUpdatesEnabled(true);
            throw;
        }
        table.EnableControls();
        setUpdatesEnabled(true);
        ClearMarks();
    });
}

void TDataGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell is edited the keys belong to the editor, and without a model or with
    // KeyCommands off the view handles every key.
    if (Editing() || !Model || !KeyCommands) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Only Ctrl, Shift and Alt are compared, so the keypad or Meta modifier does not stop a match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Insert && mods == Qt::NoModifier)
        InsertRow();
    else if (key == Qt::Key_Insert && mods == Qt::ControlModifier)
        CopyCellText();
    else if (key == Qt::Key_Insert && mods == Qt::ShiftModifier)
        PasteCellText();
    else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        if (CopyRecords)
            Guarded(CopyRecords);
    } else if (key == Qt::Key_V && mods == Qt::ControlModifier) {
        if (PasteRecords && CanModify())
            Guarded(PasteRecords);
    } else if (key == Qt::Key_B && mods == Qt::ControlModifier) {
        if (ThirdCommand && CanModify())
            Guarded(ThirdCommand);
    } else if (key == Qt::Key_Delete && mods == Qt::ControlModifier)
        DeleteRows(false);
    else if (key == Qt::Key_Delete && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        DeleteRows(true);
    else if (key == Qt::Key_Escape && Model->Table().State() != TDataSetState::Browse)
        Model->Table().Cancel();
    else {
        QTableView::keyPressEvent(event);
        return;
    }
    // A key handled above is accepted here; every other key went to QTableView above.
    event->accept();
}
