#include "windows/entry_list_view.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>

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

void TEntryListView::dragMoveEvent(QDragMoveEvent* event)
{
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
    const int from = currentIndex().row();
    if (event->source() != this || !target.isValid() || from < 0) {
        event->ignore();
        return;
    }
    // The window moves the entry itself; the view must not insert or remove rows on its own.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (MoveRow && target.row() != from)
        MoveRow(from, target.row());
}

void TEntryListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        emit EnterPressed();
        return;
    }
    // Space ticks the current row's check box, wherever the focus cell is.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        const QModelIndex box = model()->index(currentIndex().row(), 0);
        const bool checked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model()->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return;
    }
    QTreeView::keyPressEvent(event);
}
