/*
 * Presents a TTableModel as a spreadsheet-like grid whose current row follows the table's cursor,
 * and maps keys to row commands. When the current cell moves to another row, the grid asks the
 * model to move the table there; if the model cannot, the cursor is put back on the row it left.
 * Numeric columns are edited with a TNumEdit through TNumDelegate. Optional fixed columns come
 * from TFrozenView, a second view laid over the left edge that shares the model, selection model
 * and vertical scroll position. Edits, scrolling and cursor moves are routed between the grid and
 * that overlay. Deleting, inserting and pasting run inside Guarded.
 */
#include "platform/db/ui/data_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/num_edit.h"
#include "platform/db/ui/table_model.h"

// The numeric cell editor of the grids: a TNumEdit with the column's places.
class TNumDelegate : public QStyledItemDelegate
{
public:
    // The model is kept so each editor can ask for the places of its column.
    explicit TNumDelegate(TTableModel* model, QObject* parent) : QStyledItemDelegate(parent), Model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A negative places count marks a non-numeric column, which gets the default editor. For
        // example, 2 gives a float editor with two places, and 0 gives an integer editor.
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
        // The TNumEdit finishes its input before the base class copies the editor's value into the
        // model.
        if (auto* edit = qobject_cast<TNumEdit*>(editor))
            edit->Complete();
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TTableModel* Model;
};

// The fixed columns: a second view over the same model and selection, laid over the left part
// of the grid, that does not scroll sideways. Cells it shows are edited in it, so that an editor
// never opens under it or out of sight.
class TFrozenView : public QTableView
{
public:
    using QTableView::QTableView;
    // Makes the protected edit reachable, so TDataGrid::edit can open editors for fixed cells
    // here.
    bool EditCell(const QModelIndex& index, EditTrigger trigger, QEvent* event)
    {
        return edit(index, trigger, event);
    }
    bool Editing() const { return state() == EditingState; }
    // Writes the editor's value to the model first, then closes the editor with no hint, so no
    // move to a neighbouring cell follows.
    void Finish(QWidget* editor)
    {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

// Cells are selected one by one, and ranges can be extended to mark rows. Editing starts on a
// double click, the edit key or any typed key. Rows are a few pixels taller than the font.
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

// AttachFrozen runs right after setModel so the overlay takes the new model and selection model,
// even when it is null. It runs again once the delegate is replaced, so the overlay gets its own
// TNumDelegate.
void TDataGrid::SetTableModel(TTableModel* model)
{
    Model = model;
    setModel(model);
    if (Frozen)
        AttachFrozen();
    if (!model)
        return;
    // The grid's previous delegate is deleted only when the grid owns it.
    QAbstractItemDelegate* old = itemDelegate();
    setItemDelegate(new TNumDelegate(model, this));
    if (old && old->parent() == this)
        old->deleteLater();
    if (Frozen)
        AttachFrozen();
    // The current column is remembered before a reset so the cursor can return to it. Resets that
    // happen while currentChanged is moving the table are left to currentChanged.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ResetColumn = currentIndex().column(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (!Moving)
            RestoreCurrent(ResetColumn);
    });
    FitColumns();
    // RecNo is 1-based and view rows are 0-based, so RecNo 5 becomes row 4, column 0.
    if (model && model->Table().Active() && model->Table().RecNo() > 0)
        setCurrentIndex(model->index(model->Table().RecNo() - 1, 0));
}

// Each column gets Width characters times the average character width plus 10, but at least its
// title width plus 16. For example, Width 8 with 7-pixel characters gives 66, and a 80-pixel title
// gives 96, which wins.
void TDataGrid::FitColumns()
{
    if (!Model)
        return;
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < Model->columnCount(); ++c) {
        const int byTitle = fontMetrics().horizontalAdvance(Model->Columns()[c].Title) + 16;
        setColumnWidth(c, qMax(Model->Columns()[c].Width * charWidth + 10, byTitle));
    }
}

bool TDataGrid::Editing() const
{
    return EditingView() != nullptr;
}

// The grid is checked first, then the overlay; the result is null when neither has an open editor.
QAbstractItemView* TDataGrid::EditingView() const
{
    if (state() == QAbstractItemView::EditingState)
        return const_cast<TDataGrid*>(this);
    if (Frozen && Frozen->Editing())
        return Frozen;
    return nullptr;
}

// Commits and closes the open editor in whichever view holds it; does nothing when no editor is
// open.
void TDataGrid::CommitEdit()
{
    QWidget* editor = CellEditor();
    if (!editor)
        return;
    if (EditingView() == Frozen) {
        Frozen->Finish(editor);
        return;
    }
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The editor is the focused widget when it lies inside the editing view's viewport.
QWidget* TDataGrid::CellEditor() const
{
    QAbstractItemView* view = EditingView();
    if (!view)
        return nullptr;
    QWidget* focused = QApplication::focusWidget();
    if (focused && view->viewport()->isAncestorOf(focused))
        return focused;
    // Without keyboard focus (a window in the background) the editor is still the viewport's child.
    for (QWidget* child : view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

// A negative count counts as 0, which deletes the overlay. The overlay is built only once: no
// focus, no scroll bars, no frame, and its row height and header width are copied from the grid.
void TDataGrid::SetFixedColumns(int count)
{
    FixedCount = qMax(0, count);
    if (FixedCount == 0) {
        delete Frozen;
        Frozen = nullptr;
        return;
    }
    if (!Frozen) {
        Frozen = new TFrozenView(this);
        Frozen->setObjectName(QStringLiteral("FixedColumns"));
        Frozen->setFocusPolicy(Qt::NoFocus);
        Frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Frozen->setFrameShape(QFrame::NoFrame);
        Frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        Frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        Frozen->verticalHeader()->setFixedWidth(verticalHeader()->width());
        Frozen->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid palette(mid); }"));
        // One vertical position for both, whichever of them scrolls.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, Frozen->verticalScrollBar(), &QScrollBar::setValue);
        connect(Frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        // Resizing a fixed column in the grid's header resizes the same column in the overlay and
        // re-places it, so the two stay aligned.
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            if (section < FixedCount) {
                Frozen->setColumnWidth(section, size);
                PlaceFrozen();
            }
        });
        // Puts the grid's viewport beneath the overlay so the overlay is painted on top of the
        // scrolled cells.
        viewport()->stackUnder(Frozen);
    }
    AttachFrozen();
}

// Shares the model, selection model, selection behaviour and edit triggers, and hides every column
// from FixedCount on. With a null model it only clears the overlay's model.
void TDataGrid::AttachFrozen()
{
    Frozen->setModel(model());
    if (!model())
        return;
    Frozen->setSelectionModel(selectionModel());
    Frozen->setSelectionBehavior(selectionBehavior());
    Frozen->setSelectionMode(selectionMode());
    Frozen->setEditTriggers(editTriggers());
    if (Model)
        Frozen->setItemDelegate(new TNumDelegate(Model, Frozen));
    for (int c = 0; c < model()->columnCount(); ++c) {
        Frozen->setColumnHidden(c, c >= FixedCount);
        if (c < FixedCount)
            Frozen->setColumnWidth(c, columnWidth(c));
    }
    // An editor closed in the fixed columns gives the keyboard back to the grid.
    connect(Frozen->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { setFocus(); },
            Qt::QueuedConnection);
    Frozen->show();
    PlaceFrozen();
}

// Sums the widths of the first FixedCount columns, capped at the model's column count; 0 without a
// model. For example, widths 60 and 90 with FixedCount 2 give 150.
int TDataGrid::FixedWidth() const
{
    int width = 0;
    for (int c = 0; c < FixedCount && model() && c < model()->columnCount(); ++c)
        width += columnWidth(c);
    return width;
}

// The overlay starts inside the grid's frame and covers the vertical header plus the fixed
// columns, at the height of the viewport plus the header. Header sizes are copied each time so the
// rows line up.
void TDataGrid::PlaceFrozen()
{
    if (!Frozen)
        return;
    const int left = frameWidth();
    Frozen->setGeometry(left, left, verticalHeader()->width() + FixedWidth(),
                        viewport()->height() + horizontalHeader()->height());
    Frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    Frozen->verticalHeader()->setFixedWidth(verticalHeader()->width());
}

// Placed after the base layout so the sizes read are the new ones.
void TDataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

// Runs after the base class recomputes the headers and scroll bars, so the overlay follows header
// height changes.
void TDataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    PlaceFrozen();
}

// Cells in fixed columns are edited in the overlay, so the editor is never hidden under it.
bool TDataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (Frozen && index.isValid() && index.column() < FixedCount)
        return Frozen->EditCell(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

// The sideways scroll position is saved first so it can be restored when the target is a fixed
// cell.
void TDataGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!Frozen || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < FixedCount) {
        // Fixed cells are always in sight: only the rows scroll.
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    // A cell that ended up under the fixed columns is brought out from under them.
    const int hidden = FixedWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

// Keyboard moves into scrolling columns get the same correction as scrollTo, so the new cell is
// not left under the overlay.
QModelIndex TDataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (Frozen && next.isValid() && next.column() >= FixedCount) {
        const int hidden = FixedWidth() - visualRect(next).left();
        if (hidden > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    return next;
}

// Editing is allowed only with a model that permits it and an open table.
bool TDataGrid::CanModify() const { return Model && Model->CanModify() && Model->Table().Active(); }

// Collects the distinct rows of the selected cells in ascending order. Fewer than two rows gives
// an empty list, so a single selected row counts as no marks and commands act on the current row.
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
    // The row indicator follows the cursor.
    verticalHeader()->viewport()->update();
    // Only a change of row moves the table; moving between columns of the same row does not.
    // Moving blocks re-entry while the model's MoveTo may reset the model.
    if (!Model || Moving || !current.isValid() || (previous.isValid() && current.row() == previous.row()))
        return;
    const int column = current.column();
    Moving = true;
    const bool moved = Model->MoveTo(current.row());
    Moving = false;
    if (!moved) {
        // The row left could not be posted: the cursor stays on it, in edit.
        QMetaObject::invokeMethod(this, [this, column] { RestoreCurrent(column); }, Qt::QueuedConnection);
        return;
    }
    // Posting the row left may have rebuilt the rows under the view.
    if (!currentIndex().isValid())
        RestoreCurrent(column);
}

// Uses the model's pending insert row when there is one (0 or more), else the table's RecNo - 1. A
// row outside the model leaves the current index alone, and the column is clamped into range.
void TDataGrid::RestoreCurrent(int column)
{
    if (!Model)
        return;
    const int row = Model->InsertRow() >= 0 ? Model->InsertRow() : Model->Table().RecNo() - 1;
    if (row >= 0 && row < Model->rowCount())
        setCurrentIndex(Model->index(row, qBound(0, column, Model->columnCount() - 1)));
}

// A pending edit must post first, or nothing is appended. The cursor then goes to the model's
// insert row, keeping the current column, or column 0 when there is none.
void TDataGrid::InsertRow()
{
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
    // ValueAt reads the key field of that visible row without moving the table's cursor.
    if (TField* key = keyField.isEmpty() ? nullptr : Model->Table().FindField(keyField))
        text = Model->Table().ValueAt(index.row(), key->Index()).toString();
    QApplication::clipboard()->setText(text);
}

// Plain columns take the text through setData. For a lookup column the table moves to the row,
// enters edit if browsing, and the key field gets the text; if the move fails, nothing changes.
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
    if (!Model->MoveTo(index.row()))
        return;
    Guarded([&] {
        if (Model->Table().State() == TDataSetState::Browse)
            Model->Table().Edit();
        Model->Table().FieldByName(keyField).SetValue(text);
    });
}

// all lists every visible row; no marks means the current row only; otherwise the marked rows are
// used. Each case asks first when AskBeforeDelete is set.
void TDataGrid::DeleteRows(bool all)
{
    if (!CanModify() || Model->Table().IsEmpty())
        return;
    TTable& table = Model->Table();
    QList<int> rows = MarkedRows();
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
    // A pending edit or insert is cancelled, not posted, before deleting.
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
    // Key commands apply only outside an editor, with a model, and when KeyCommands is on;
    // otherwise the base class handles every key.
    if (Editing() || !Model || !KeyCommands) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Only Ctrl, Shift and Alt are compared, so keypad and other modifier bits do not stop a
    // match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Insert && mods == Qt::NoModifier)
        InsertRow();
    else if (key == Qt::Key_Insert && mods == Qt::ControlModifier)
        CopyCellText();
    else if (key == Qt::Key_Insert && mods == Qt::ShiftModifier)
        PasteCellText();
    else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        // Ctrl+C and Ctrl+V call the record callbacks only when they are set, and pasting also
        // needs CanModify.
        if (CopyRecords)
            Guarded(CopyRecords);
    } else if (key == Qt::Key_V && mods == Qt::ControlModifier) {
        if (PasteRecords && CanModify())
            Guarded(PasteRecords);
    } else if (key == Qt::Key_Delete && mods == Qt::ControlModifier)
        DeleteRows(false);
    else if (key == Qt::Key_Delete && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        DeleteRows(true);
    else if (key == Qt::Key_Escape && Model->Table().State() != TDataSetState::Browse)
        Model->Table().Cancel();
    else {
        // Unmatched keys go to the base class and are not accepted here.
        QTableView::keyPressEvent(event);
        return;
    }
    // Reached only for keys handled above, so they do not propagate to the parent.
    event->accept();
}
