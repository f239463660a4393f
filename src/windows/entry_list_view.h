#pragma once

#include <QTreeView>
#include <functional>

// A document window's list of entries (positions of an order, entries of a selection): rows are
// dragged only within the list and a drop moves the entry; Enter is the list's default command
// and Space ticks the current row's check box.
class TEntryListView : public QTreeView
{
    Q_OBJECT
public:
    // A flat list of whole rows, several of which may be selected, over `model`.
    explicit TEntryListView(QAbstractItemModel* model, QWidget* parent = nullptr);
    // The entry at `from` goes to the index the row `to` had before the move.
    std::function<void(int from, int to)> MoveRow;

signals:
    void EnterPressed();

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
