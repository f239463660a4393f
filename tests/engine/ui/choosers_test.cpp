/*
 * Runs the complect and article choosers on the shared demo catalogue and checks their group
 * trees, the filter each node puts on the table, prefix search, ordering by a column title, and
 * the state the caller's table is left in. Each test registers a callback with OnNextModal before
 * calling Execute, because Execute blocks. The callback inspects the open dialog through its
 * public widgets and closes it with a key, a button or reject. Column and Nodes flatten a grid
 * model and a tree into string lists so whole structures compare at once. The catalogue tables are
 * shared by the whole suite, so several tests check that filters and orders are gone once a
 * chooser closes.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "demo_catalog_fixture.h"
#include "engine/ui/select_article_dlg.h"
#include "engine/ui/select_complect_dlg.h"
#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "support/modal_helper.h"

namespace {

class Choosers : public DemoCatalogTest
{
protected:
    // Reads one column of every row as display text; an empty model gives an empty list.
    static QStringList Column(QAbstractItemModel* m, int column)
    {
        QStringList values;
        for (int r = 0; r < m->rowCount(); ++r)
            values << m->index(r, column).data().toString();
        return values;
    }
    // Walks the tree in display order with QTreeWidgetItemIterator. Each entry is "text=code" from
    // the UserRole data, or "-" when no code is stored; items with a parent get two spaces. For
    // example, the root gives "Все комплекты=-" and a child with 10 gives "  Комплект оконный=10".
    static QStringList Nodes(QTreeWidget* tree)
    {
        QStringList nodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            nodes << QStringLiteral("%1%2=%3")
                         .arg((*it)->parent() ? QStringLiteral("  ") : QString(), (*it)->text(0),
                              (*it)->data(0, Qt::UserRole).isValid() ? (*it)->data(0, Qt::UserRole).toString()
                                                                     : QStringLiteral("-"));
        return nodes;
    }
};

TEST_F(Choosers, ComplectTreeAndItsFilters)
{
    // Installed before Execute, which blocks until this callback closes the dialog.
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TSelectComplectDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Nodes(d->TreeView),
                  QStringList({"Все комплекты=-", "  Комплект оконный=10", "  Комплект дверной=11",
                               "  Комплект универсальный=12", "  Петля оконная=20", "  Петля дверная=21",
                               "  Петля универсальная=22", "  Ручка оконная=30", "  Ручка дверная=31",
                               "  Ручка универсальная=32", "  Замок оконный=40", "  Замок дверной=41",
                               "  Замок универсальный=42", "  Цилиндр=43", "  Доводчик=50",
                               "  Фрамужный механизм=60", "  Прочее=70"}));
        // Opened with 0 and 0: the root unfolded, nothing chosen, every complect listed.
        EXPECT_TRUE(d->TreeView->topLevelItem(0)->isExpanded());
        EXPECT_EQ(d->TreeView->currentItem(), nullptr);
        EXPECT_EQ(d->FilterLabel->text(), QStringLiteral("Отключен"));
        // 43 rows is the whole FrnComp table, the same count checked after the dialog closes.
        EXPECT_EQ(d->Grid->model()->rowCount(), 43);
        EXPECT_EQ(d->Grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование"));

        // The node filters the shared table itself with "Group=43", so the grid shows that table's
        // one cylinder row.
        d->TreeView->setCurrentItem(d->NodeOf(43));
        EXPECT_EQ(d->FilterLabel->text(), QStringLiteral("Цилиндр"));
        EXPECT_EQ(Dm->T_FrnComp.Filter(), QStringLiteral("Group=43"));
        EXPECT_EQ(d->Grid->model()->rowCount(), 1);
        // Choosing the root lifts the filter, so all 43 rows come back.
        d->TreeView->setCurrentItem(d->TreeView->topLevelItem(0));
        EXPECT_EQ(d->Grid->model()->rowCount(), 43);
        EXPECT_FALSE(Dm->T_FrnComp.Filtered());
        d->TreeView->setCurrentItem(d->NodeOf(43));
        // Enter in the grid accepts the current row, so Execute returns true and Selected is
        // "L100-43".
        QTest::keyClick(d->Grid, Qt::Key_Enter);
    });
    TSelectComplectDlg dlg;
    EXPECT_TRUE(dlg.Execute(Dm->T_FrnComp, QStringLiteral("ID"), QString(), 0, 0, {}, {QStringLiteral("Name")}));
    EXPECT_EQ(dlg.Selected(), QStringLiteral("L100-43"));
    // An empty caption argument leaves the window title empty.
    EXPECT_TRUE(dlg.windowTitle().isEmpty());
    // Closing lifts the filter that the tree put on the table.
    EXPECT_FALSE(Dm->T_FrnComp.Filtered());
    EXPECT_EQ(Dm->T_FrnComp.RecordCount(), 43);
}

TEST_F(Choosers, ArticleTreeFiltersRangesAndGroups)
{
    // One case per node: its code, the filter the table must carry, and the rows the grid shows.
    struct TCase
    {
        int Code;
        const char* Filter;
        int Rows;
    };
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TSelectArticleDlg*>(w);
        ASSERT_NE(d, nullptr);
        const QStringList nodes = Nodes(d->TreeView);
        // The tree has 28 nodes; siblings are not sorted by code, since 207 is listed before 206.
        ASSERT_EQ(nodes.size(), 28);
        EXPECT_EQ(nodes.first(), QStringLiteral("Фурнитура=200"));
        EXPECT_EQ(nodes[6], QStringLiteral("  Удлинитель / Промежуточная передача=207"));
        EXPECT_EQ(nodes[7], QStringLiteral("  Концевой запор=206"));
        EXPECT_EQ(nodes[26], QStringLiteral("  Аксессуар дверной=226"));
        EXPECT_EQ(nodes.last(), QStringLiteral("Прочие материалы=1000"));
        // Opened with -1 and -1: all unfolded and the first node chosen.
        EXPECT_TRUE(d->TreeView->topLevelItem(0)->isExpanded());
        EXPECT_EQ(d->TreeView->currentItem(), d->TreeView->topLevelItem(0));
        // The top node 200 filters a range of groups (224 rows), while 208, 1000 and 203 each
        // filter one exact group.
        for (const TCase& c : {TCase{200, "Group >= 200 and Group < 300", 224}, TCase{208, "Group=208", 1},
                               TCase{1000, "Group=1000", 12}, TCase{203, "Group=203", 95}}) {
            d->TreeView->setCurrentItem(d->NodeOf(c.Code));
            EXPECT_EQ(Dm->T_Catalog.Filter(), QString::fromUtf8(c.Filter));
            EXPECT_EQ(d->Grid->model()->rowCount(), c.Rows) << c.Code;
            EXPECT_EQ(d->FilterLabel->text(), d->NodeOf(c.Code)->text(0));
        }
        // Folding a group shows the whole group.
        d->TreeView->setCurrentItem(d->NodeOf(208));
        // Folding 200 while its child 208 is current switches the grid to the whole 200 range and
        // its label.
        d->TreeView->collapseItem(d->NodeOf(200));
        EXPECT_EQ(d->Grid->model()->rowCount(), 224);
        EXPECT_EQ(d->FilterLabel->text(), QStringLiteral("Фурнитура"));
        // Reject makes Execute return false with nothing selected and the filter lifted.
        d->reject();
    });
    TSelectArticleDlg dlg;
    EXPECT_FALSE(dlg.Execute(Dm->T_Catalog, QStringLiteral("ID"), QStringLiteral("Список"), -1, -1, {}, {}, {},
                             {QStringLiteral("ID"), QStringLiteral("Name")}));
    EXPECT_TRUE(dlg.Selected().isEmpty());
    EXPECT_FALSE(Dm->T_Catalog.Filtered());
}

TEST_F(Choosers, ExpandAndSelectOnOpening)
{
    // Expand and Select are the codes passed to Execute; RootOpen is the expected state of the
    // first top node; Current is the expected current node's text, or empty when none is current.
    struct TCase
    {
        int Expand, Select;
        bool RootOpen, GroupOpen;
        const char* Current;
    };
    // -1 and -1 choose the first node, 0 and 0 choose nothing, and a code chooses its own node;
    // the root is open in every case.
    for (const TCase& c : {TCase{-1, -1, true, true, "Фурнитура"}, TCase{0, 0, true, false, ""},
                           TCase{208, 208, true, false, "Шпингалет"}, TCase{1000, 1000, true, false, "Прочие материалы"}}) {
        // c is captured by value because the callback runs later, inside Execute; each round gets
        // a fresh dialog and a fresh callback.
        OnNextModal([c](QWidget* w) {
            auto* d = qobject_cast<TSelectArticleDlg*>(w);
            EXPECT_EQ(d->TreeView->topLevelItem(0)->isExpanded(), c.RootOpen) << c.Expand;
            QTreeWidgetItem* current = d->TreeView->currentItem();
            EXPECT_EQ(current ? current->text(0) : QString(), QString::fromUtf8(c.Current)) << c.Expand;
            d->reject();
        });
        TSelectArticleDlg dlg;
        dlg.Execute(Dm->T_Catalog, QStringLiteral("ID"), {}, c.Expand, c.Select, {}, {}, {}, {QStringLiteral("ID")});
    }
}

TEST_F(Choosers, SearchByPrefixIgnoresCaseAndArrowsGoToTheGrid)
{
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TSelectArticleDlg*>(w);
        // One search field per column, the sort field's chosen; the search edit has the focus.
        ASSERT_EQ(d->SearchFieldCombo->count(), 2);
        EXPECT_EQ(d->SearchFieldCombo->itemText(1), QStringLiteral("Наименование"));
        EXPECT_EQ(d->SearchFieldCombo->itemData(1).toString(), QStringLiteral("NAME"));
        EXPECT_EQ(d->SearchFieldCombo->currentData().toString(), QStringLiteral("ID"));
        EXPECT_EQ(d->focusWidget(), d->SearchEdit);
        // The initial text has placed the grid already.
        EXPECT_EQ(d->Grid->currentIndex().data().toString(), QStringLiteral("ZV-70100"));
        // All three spellings land on the same row, so the search matches a prefix and ignores
        // case.
        for (const char* text : {"zv-701b", "ZV-701B", "Zv-701b"}) {
            d->SearchEdit->clear();
            QTest::keyClicks(d->SearchEdit, QString::fromUtf8(text));
            EXPECT_EQ(d->Grid->currentIndex().data().toString(), QStringLiteral("ZV-701BL")) << text;
        }
        // A click on the name title orders and searches by name.
        d->Grid->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(d->SearchFieldCombo->currentData().toString(), QStringLiteral("NAME"));
        EXPECT_EQ(Dm->T_Catalog.IndexFieldNames().toUpper(), QStringLiteral("NAME"));
        d->SearchEdit->clear();
        // The name "винт м5" is found by its case-insensitive prefix; the row's ID is read from
        // column 0.
        d->SearchEdit->insert(QStringLiteral("винт м5"));
        EXPECT_EQ(d->Grid->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("ZV-90100"));
        // Down in the search edit moves the focus to the grid, where Return accepts the current
        // row.
        QTest::keyClick(d->SearchEdit, Qt::Key_Down);
        EXPECT_EQ(d->focusWidget(), d->Grid);
        QTest::keyClick(d->Grid, Qt::Key_Return);
    });
    TSelectArticleDlg dlg;
    EXPECT_TRUE(dlg.Execute(Dm->T_Catalog, QStringLiteral("ID"), {}, 0, 0, {}, QStringLiteral("zv-7"),
                            QStringLiteral("id"), {QStringLiteral("ID"), QStringLiteral("Name")}));
    EXPECT_EQ(dlg.Selected(), QStringLiteral("ZV-90100"));
    // The order is the table's own again.
    EXPECT_TRUE(Dm->T_Catalog.IndexFieldNames().isEmpty());
}

TEST_F(Choosers, TitleWithoutAnIndexIsRefusedWithTheMessage)
{
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TSelectComplectDlg*>(w);
        // FrnComp has no index on Name, so the request is refused with a message.
        d->Grid->horizontalHeader()->sectionClicked(1); // Name: FrnComp has no index on it
        // The message is compared as text, "\r\n" included.
        EXPECT_EQ(TScriptedMessages::Current().Texts(),
                  QStringList({"Не могу установить индекс по данному полю\r\n[В таблице FrnComp.DB нет индекса по полю Name]"}));
        EXPECT_TRUE(Dm->T_FrnComp.IndexFieldNames().isEmpty());
        // The sort indicator stays on column 0 and the table's order is unchanged.
        EXPECT_EQ(d->Grid->horizontalHeader()->sortIndicatorSection(), 0); // the mark stays on the key
        d->reject();
    });
    TSelectComplectDlg dlg;
    dlg.Execute(Dm->T_FrnComp, QStringLiteral("ID"), {}, 0, 0, {}, {QStringLiteral("ID"), QStringLiteral("Name")});
}

// However a chooser closes, the caller's filter and order are back and the row is the one left.
TEST_F(Choosers, FilterAndOrderComeBackAfterOkCancelAndAnError)
{
    // way 0 closes with OK, way 1 with Cancel, and way 2 fails before the dialog opens.
    TTable& t = Dm->T_Catalog;
    for (int way = 0; way < 3; ++way) {
        // Each round first restores the same caller state: NameIndex order and the 12 rows of
        // group 1000, positioned on the first row.
        t.SetIndexName(QStringLiteral("NameIndex"));
        t.SetFilter(QStringLiteral("Group = 1000"));
        t.SetFiltered(true);
        t.First();
        // The third way names a linked field that does not exist: the chooser fails before it opens.
        if (way < 2)
            OnNextModal([way](QWidget* w) {
                auto* d = qobject_cast<TSelectArticleDlg*>(w);
                // Inside the dialog, both the filter (node 208) and the order (column 0) are
                // changed, so both must be undone afterwards.
                d->TreeView->setCurrentItem(d->NodeOf(208));
                d->Grid->horizontalHeader()->sectionClicked(0);
                way == 1 ? d->CancelBut->click() : d->OKBut->click();
            });
        TSelectArticleDlg dlg;
        // The linked field is empty for ways 0 and 1, and names a field that T_Color lacks for way
        // 2.
        TLinkedField linked{&Dm->T_Color, way == 2 ? QStringLiteral("NoSuchField") : QString()};
        bool raised = false;
        try {
            dlg.Execute(t, QStringLiteral("ID"), {}, 0, 0, linked, {}, {}, {QStringLiteral("ID")});
        } catch (const std::exception&) {
            raised = true;
        }
        // Only way 2 throws; the filter and order must still be restored in that case.
        EXPECT_EQ(raised, way == 2);
        EXPECT_EQ(t.Filter(), QStringLiteral("Group = 1000")) << way;
        EXPECT_TRUE(t.Filtered()) << way;
        EXPECT_EQ(t.IndexName(), QStringLiteral("NameIndex")) << way;
        EXPECT_TRUE(t.IndexFieldNames().isEmpty()) << way;
        // 12 rows show that the caller's "Group = 1000" filter is back, not the chooser's group
        // 208.
        EXPECT_EQ(t.RecordCount(), 12) << way;
        EXPECT_EQ(Dm->T_Color.State(), TDataSetState::Browse);
    }
    // The shared table is cleared after the loop, so later tests see all rows in the table's own
    // order.
    t.SetFiltered(false);
    t.SetFilter(QString());
    t.SetIndexName(QString());
}

TEST_F(Choosers, LinkedFieldGetsTheKeyOnOkAndFillsTheSearch)
{
    TTable& caller = Dm->T_FrnArt;
    // The first FrnArt row's CatalogID is the value the chooser must start from.
    caller.First();
    const QString before = caller.FieldByName(QStringLiteral("CatalogID")).AsString();
    TLinkedField linked{&caller, QStringLiteral("CatalogID")};
    OnNextModal([before](QWidget* w) {
        auto* d = qobject_cast<TSelectArticleDlg*>(w);
        // The linked field's value fills the search edit and places the grid on that row.
        EXPECT_EQ(d->SearchEdit->text(), before);
        EXPECT_EQ(d->Grid->currentIndex().siblingAtColumn(0).data().toString(), before);
        // Group 208 has a single row, so OK takes ZV-74100.
        d->TreeView->setCurrentItem(d->NodeOf(208));
        d->OKBut->click();
    });
    TSelectArticleDlg dlg;
    ASSERT_TRUE(dlg.Execute(Dm->T_Catalog, QStringLiteral("ID"), {}, 0, 0, linked, {}, QStringLiteral("ID"),
                            {QStringLiteral("ID"), QStringLiteral("Name")}));
    EXPECT_EQ(dlg.Selected(), QStringLiteral("ZV-74100"));
    // OK writes the key into the caller's field and leaves the caller in Edit without posting;
    // Cancel then keeps the shared table unchanged.
    EXPECT_EQ(caller.State(), TDataSetState::Edit);
    EXPECT_EQ(caller.FieldByName(QStringLiteral("CatalogID")).AsString(), QStringLiteral("ZV-74100"));
    caller.Cancel();
}

} // namespace
