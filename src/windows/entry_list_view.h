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

    // Each column but `stretched` as wide as its title and its longest text. The texts of one
    // column are alike (digits, one currency), so the longest by characters is also the widest;
    // the view's own sizing to contents would ask the style for every cell of a long list.
    void FitColumns(int stretched);
    // Makes `row` the current row and the only one selected, with the focus in `column`, and
    // shows it; a row outside the list leaves none current.
    void SelectRow(int row, int column);
    // The current row when it is selected, else the first selected row; -1 when none is.
    int SelectedRow() const;
    // The selected rows in the list's order.
    QList<int> SelectedRows() const;

signals:
    void EnterPressed();

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
