/*
 * Dialog that picks a row of a table by browsing a tree of groups beside a read-only grid of the
 * table. Each time the current tree node changes, the table's filter changes: a node with a code
 * filters by NodeFilter, and a node without one lifts the filter. A header click reorders the
 * table only when one of its indexes starts with that field. Run binds the table and a fresh
 * model, expands and selects the requested groups, and runs the dialog. On OK it takes the key of
 * the table's current row into SelectedKey and the linked field, then detaches and deletes the
 * model.
 */
#include "engine/ui/group_chooser_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalog/field_display.h"
#include "catalog/ui/table_state.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/table_model.h"

namespace {
// Nodes store their group code under this role; a node without the data stands for "no filter".
constexpr int CodeRole = Qt::UserRole;

// Whether an index of the table leads with the field: only such an order can the table keep.
bool HasIndexOn(const TTableDef& def, const QString& field)
{
    // Only the leading field of an index counts, compared without case: an index on A;B allows
    // ordering by A but not by B.
    for (const TIndexDef& index : def.Indexes)
        if (!index.Fields.isEmpty() && index.Fields.first().compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The field the table is ordered by now, or empty.
QString OrderField(const TTable& table)
{
    // An explicit field list wins, and only its first field is taken. Otherwise the named index is
    // used, or the primary one when no name is set.
    if (!table.IndexFieldNames().isEmpty())
        return table.IndexFieldNames().section(QLatin1Char(';'), 0, 0);
    const TIndexDef* index = table.IndexName().isEmpty() ? table.Def().Primary() : table.Def().Index(table.IndexName());
    return index && !index->Fields.isEmpty() ? index->Fields.first() : QString();
}
} // namespace

TGroupChooserDlg::TGroupChooserDlg(const QString& caption, const QList<TGroupNode>& tree, QWidget* parent)
    : QDialog(parent), TreeView(new QTreeWidget), FilterLabel(new QLabel), Grid(new TDataGrid),
      OKBut(new QPushButton(QStringLiteral("OK"))), CancelBut(new QPushButton(QStringLiteral("Отмена"))),
      TopPanel(new QWidget)
{
    setWindowTitle(caption);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    AddNodes(nullptr, tree);
    // Every change of the current node refilters the table.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { ApplyNode(node); });
    // Folding a group shows the whole group, as choosing it does.
    connect(TreeView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        // Collapsing the current node changes no current item, so the node is applied directly.
        // Any other collapsed node is made current, which applies it through the signal above.
        if (TreeView->currentItem() == node)
            ApplyNode(node);
        else
            TreeView->setCurrentItem(node);
    });

    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->KeyCommands = false;
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->installEventFilter(this);
    // The grid and its viewport are both watched, because key events reach the grid while mouse
    // events reach the viewport.
    Grid->viewport()->installEventFilter(this);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The column is bounds-checked before Columns() is indexed.
        if (Model && column >= 0 && column < Model->columnCount())
            SortBy(Model->Columns()[column].Field);
    });

    OKBut->setObjectName(QStringLiteral("OKBut"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(OKBut, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBut, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* topLayout = new QVBoxLayout(TopPanel);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Текущий фильтр:")));
    filterRow->addWidget(FilterLabel, 1);
    topLayout->addLayout(filterRow);
    rightLayout->addWidget(TopPanel);
    rightLayout->addWidget(Grid, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(TreeView);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 620});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    resize(900, 520);
}

TGroupChooserDlg::~TGroupChooserDlg() = default;

void TGroupChooserDlg::AddNodes(QTreeWidgetItem* parent, const QList<TGroupNode>& nodes)
{
    for (const TGroupNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
        item->setText(0, node.Text);
        // A negative code stores no data, which makes the node a "no filter" node.
        if (node.Code >= 0)
            item->setData(0, CodeRole, node.Code);
        AddNodes(item, node.Children);
    }
}

QTreeWidgetItem* TGroupChooserDlg::NodeOf(int code) const
{
    // The walk is depth-first and returns the first node with the code, so a later node with the
    // same code is never found.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->data(0, CodeRole).isValid() && (*it)->data(0, CodeRole).toInt() == code)
            return *it;
    return nullptr;
}

bool TGroupChooserDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Grid || watched == Grid->viewport()) && HandleChooserGridKey(*this, *Grid, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TGroupChooserDlg::ApplyNode(QTreeWidgetItem* node)
{
    // This does nothing before Run binds a table, while the table is closed, or for a null node,
    // which Run sets when no group matches.
    if (!Table || !Table->Active() || !node)
        return;
    try {
        const QVariant code = node->data(0, CodeRole);
        // Filtering is switched off before the text changes. It is switched back on only for a
        // node with a code.
        Table->SetFiltered(false);
        if (!code.isValid()) {
            Table->SetFilter(QString());
            FilterLabel->setText(QStringLiteral("Отключен"));
        } else {
            Table->SetFilter(NodeFilter(*node, code.toInt()));
            Table->SetFiltered(true);
            FilterLabel->setText(node->text(0));
        }
        // After each refilter the cursor goes back to the first row, so the grid starts at the
        // top.
        Table->First();
        ShowCurrentRow();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

void TGroupChooserDlg::ShowCurrentRow()
{
    // RecNo counts from 1 and model rows from 0. The current column is kept, or column 0 is used
    // when the grid has none (-1).
    if (Model && Table->Active() && Table->RecNo() > 0)
        Grid->setCurrentIndex(Model->index(Table->RecNo() - 1, qMax(0, Grid->currentIndex().column())));
}

bool TGroupChooserDlg::SortBy(const QString& field)
{
    if (!Table || !Table->Active())
        return false;
    try {
        // The missing index is raised as an error and caught at once, so it is shown with the same
        // message as a failure of the table itself.
        if (!HasIndexOn(Table->Def(), field))
            throw TError(QStringLiteral("В таблице %1 нет индекса по полю %2").arg(Table->TableName(), field));
        Table->SetIndexFieldNames(field);
    } catch (const std::exception& e) {
        ShowErrorDetail(QStringLiteral("Не могу установить индекс по данному полю"), ErrorText(e));
        // The header is marked from the order the table really keeps, so a refused column gets no
        // sort indicator.
        MarkSortColumn();
        return false;
    }
    MarkSortColumn();
    ShowCurrentRow();
    // This is reached only when the new order took effect.
    OrderChanged(field);
    return true;
}

void TGroupChooserDlg::MarkSortColumn()
{
    QHeaderView* header = Grid->horizontalHeader();
    const QString field = OrderField(*Table);
    int column = -1;
    // Fields match without case; if several columns show the field, the last one gets the
    // indicator.
    for (int c = 0; Model && c < Model->columnCount(); ++c)
        if (Model->Columns()[c].Field.compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    // No indicator is shown when the table's order field is not one of the grid's columns.
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, Qt::AscendingOrder);
}

bool TGroupChooserDlg::Run(TTable& table, const QString& keyField, const QString& caption, int expandGroup,
                           int selectGroup, const TLinkedField& linked, const QStringList& columns,
                           const std::function<void()>& beforeShow)
{
    setWindowTitle(caption);
    Table = &table;
    KeyField = keyField;
    Linked = linked;
    // Cleared first, so a cancelled or empty run leaves no key.
    SelectedKey.clear();
    TTableState state(table);

    QList<TGridColumn> gridColumns;
    // Without a column list, the grid shows only the key field.
    for (const QString& field : columns.isEmpty() ? QStringList{keyField} : columns) {
        const TFieldDisplay display = FieldDisplay(table, field);
        gridColumns.append({field, display.Label, display.Width, true});
    }
    // Each run gets a new model; the previous one, if any, is deleted first.
    delete Model;
    Model = new TTableModel(table, gridColumns, this);
    Model->SetReadOnly(true);
    Grid->SetTableModel(Model);
    MarkSortColumn();

    // -1 expands every node. Otherwise the first top-level node is expanded, plus the node with
    // the given code if one exists.
    if (expandGroup == -1) {
        TreeView->expandAll();
    } else if (TreeView->topLevelItemCount() > 0) {
        TreeView->topLevelItem(0)->setExpanded(true);
        if (QTreeWidgetItem* node = NodeOf(expandGroup))
            node->setExpanded(true);
    }
    // The label is reset for the case where setting the current item below changes nothing and so
    // applies no filter.
    FilterLabel->setText(QStringLiteral("Отключен"));
    // -1 selects the first top-level node. An unknown code selects none, and the table then keeps
    // whatever filter it had.
    QTreeWidgetItem* chosen = selectGroup == -1 ? TreeView->topLevelItem(0) : NodeOf(selectGroup);
    if (chosen)
        TreeView->setCurrentItem(chosen);
    else
        TreeView->setCurrentItem(nullptr);
    ShowCurrentRow();
    // beforeShow runs after the filter and cursor are set and before the dialog appears.
    if (beforeShow)
        beforeShow();

    const bool ok = exec() == QDialog::Accepted;
    // OK on an empty or closed table returns true without a key.
    if (ok && table.Active() && !table.IsEmpty()) {
        const QVariant key = table.FieldByName(keyField).Value();
        SelectedKey = key.toString();
        StoreInLinkedField(Linked, key);
    }
    // The model is detached from the grid before it is deleted, so the grid never refers to a
    // deleted model.
    Grid->SetTableModel(nullptr);
    delete Model;
    Model = nullptr;
    return ok;
}
