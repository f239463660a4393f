/*
 * A tree view set up as a flat, multi-select list of whole rows, with helpers to size columns,
 * select a row and read the selection. Drags are accepted only from this view onto a valid row. A
 * drop changes no rows itself; it only hands the source and target rows to MoveRow, which the
 * owner sets. Enter becomes EnterPressed, and Space toggles column 0's check state through the
 * model's setData.
 */
#include "windows/entry_list_view.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

#include "windows/entry_list_model.h"

TEntryListView::TEntryListView(QAbstractItemModel* model, QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("ListView"));
    setModel(model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(24);
}

void TEntryListView::FitColumns(int stretched)
{
    const QFontMetrics rows(font());
    const QFontMetrics titles(header()->font());
    // Padding added to every measured width: twice the style's focus-frame margin plus 12 pixels,
    // e.g. 2*2+12 = 16 with a 2-pixel margin.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    QAbstractItemModel* items = model();
    for (int column = 0; column < items->columnCount(); ++column) {
        if (column == stretched)
            continue;
        int width = titles.horizontalAdvance(items->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        if (column == TEntryListModel::IncludedColumn) {
            // The check-box column holds no text, so it is at least the indicator width plus 4
            // pixels, or its title if that is wider.
            width = qMax(width, style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 4);
        } else {
            QString longest;
            // Rows are compared by character count only, and only the single longest text is
            // measured in pixels.
            for (int row = 0; row < items->rowCount(); ++row) {
                const QString text = items->index(row, column).data().toString();
                if (text.size() > longest.size())
                    longest = text;
            }
            width = qMax(width, rows.horizontalAdvance(longest));
        }
        header()->resizeSection(column, width + margin);
    }
}

void TEntryListView::SelectRow(int row, int column)
{
    // A row outside 0..rowCount()-1, such as -1, clears the selection and leaves no current index.
    if (row >= 0 && row < model()->rowCount()) {
        const QModelIndex index = model()->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

int TEntryListView::SelectedRow() const
{
    const QModelIndex current = currentIndex();
    // The current index can sit on a row that was deselected, e.g. by Ctrl+click; then the lowest
    // selected row is returned instead, or -1.
    if (current.isValid() && selectionModel()->isRowSelected(current.row()))
        return current.row();
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> TEntryListView::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // Sorted so callers get rows top to bottom, whatever order the selection model lists them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TEntryListView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class runs first so it can draw the drop indicator; the accept or ignore below
    // overrides its verdict.
    QTreeView::dragMoveEvent(event);
    // Rows travel only within this list.
    if (event->source() != this || !indexAt(event->position().toPoint()).isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TEntryListView::dropEvent(QDropEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    // The dragged row is taken as the current row, so only that row moves even when several are
    // selected.
    const int from = currentIndex().row();
    if (event->source() != this || !target.isValid() || from < 0) {
        event->ignore();
        return;
    }
    // The window moves the entry itself; the view must not insert or remove rows on its own.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A drop onto the same row, or with no MoveRow set, is accepted but changes nothing.
    if (MoveRow && target.row() != from)
        MoveRow(from, target.row());
}

void TEntryListView::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Enter or Return is taken; with a modifier the key goes to the base view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        emit EnterPressed();
        return;
    }
    // Space ticks the current row's check box, wherever the focus cell is.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        // The box is always column 0, so it is toggled whichever column has the focus; a model
        // that refuses the write leaves it unchanged.
        const QModelIndex box = model()->index(currentIndex().row(), 0);
        const bool checked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model()->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return;
    }
    QTreeView::keyPressEvent(event);
}
