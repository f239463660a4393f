#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "catalog/ui/db_lookup2_dlg.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// One node of a chooser's group tree: its text, its group code (none for a node that shows
// everything) and its children.
struct TGroupNode
{
    QString Text;
    int Code = -1; // -1: no code
    QList<TGroupNode> Children = {};
};

// The design the complect and article choosers share: a tree of catalogue groups on the left
// filtering a grid of the table on the right, a caller-chosen key field whose value is returned,
// and the table's filter and order put back when the dialog closes.
class TGroupChooserDlg : public QDialog
{
    Q_OBJECT
public:
    ~TGroupChooserDlg() override;

    // The key of the row chosen with OK as text; empty otherwise.
    const QString& Selected() const { return SelectedKey; }

    QTreeWidget* TreeView;
    QLabel* FilterLabel; // "Текущий фильтр:" and the node in force
    TDataGrid* Grid;
    QPushButton* OKBut;
    QPushButton* CancelBut;

    // The node with the code (depth first), or null.
    QTreeWidgetItem* NodeOf(int code) const;
    // Makes `field` the table's order, as a click on its column title does; false after the
    // message when the table has no index on it.
    bool SortBy(const QString& field);

protected:
    TGroupChooserDlg(const QString& caption, const QList<TGroupNode>& tree, QWidget* parent);

    // Steps shared by both Execute: binds the table and columns, expands and selects the groups,
    // runs the dialog and, on OK, keeps the key and fills the linked field. `beforeShow` runs
    // after the grid is filled (the article chooser's search fields).
    bool Run(TTable& table, const QString& keyField, const QString& caption, int expandGroup, int selectGroup,
             const TLinkedField& linked, const QStringList& columns, const std::function<void()>& beforeShow);

    // The filter of a node with a code.
    virtual QString NodeFilter(const QTreeWidgetItem& node, int code) const = 0;
    // A title click (or the first order) made `field` the table's order.
    virtual void OrderChanged(const QString& /*field*/) {}
    // A chooser adds its own widgets above the grid.
    QWidget* TopPanel;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Puts the grid on the table's current row.
    void ShowCurrentRow();

    TTable* Table = nullptr;
    TTableModel* Model = nullptr;
    QString KeyField;
    TLinkedField Linked;

private:
    void ApplyNode(QTreeWidgetItem* node);
    void MarkSortColumn();
    void AddNodes(QTreeWidgetItem* parent, const QList<TGroupNode>& nodes);

    QString SelectedKey;
};
