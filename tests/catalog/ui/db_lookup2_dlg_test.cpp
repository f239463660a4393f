/*
 * Tests TDBLookup2Dlg::Execute, a modal pick list over a table. Its arguments, as used here, are
 * the table, the key field, the prompt, the caption, a filter, a linked field and the columns.
 * Each test first queues an OnNextModal callback that drives the open dialog, then calls Execute,
 * which blocks until the callback closes it. Execute returns true after OK, Enter or a
 * double-click, and false after Cancel. The tests then check the table's cursor, KeyValue, the
 * caller's filter and the linked field.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "catalog/ui/db_lookup2_dlg.h"
#include "platform/db/ui/data_grid.h"
#include "support/catalog_fixture.h"
#include "support/modal_helper.h"

namespace {

class LookupDlg : public TCatalogFixture
{
protected:
    // Moves the grid of the open dialog to `row`, then closes it the way `close` says.
    enum TClose { ByOk, ByCancel, ByEnter, ByDoubleClick };
    // The callback must be queued before Execute, because Execute does not return until the dialog
    // closes.
    static void MoveThenClose(int row, TClose close)
    {
        OnNextModal([row, close](QWidget* w) {
            auto* dlg = qobject_cast<TDBLookup2Dlg*>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->Grid->setCurrentIndex(dlg->Grid->model()->index(row, 0));
            switch (close) {
            case ByOk: dlg->OKBut->click(); break;
            case ByCancel: dlg->CancelBut->click(); break;
            case ByEnter: QTest::keyClick(dlg->Grid, Qt::Key_Return); break;
            // Double-clicks the centre of the current cell in the viewport, where mouse events
            // arrive.
            case ByDoubleClick: {
                const QRect cell = dlg->Grid->visualRect(dlg->Grid->currentIndex());
                QTest::mouseDClick(dlg->Grid->viewport(), Qt::LeftButton, {}, cell.center());
                break;
            }
            }
        });
    }
    QString CurrentId() { return Dm.T_Catalog.FieldByName(QStringLiteral("ID")).AsString(); }
};

TEST_F(LookupDlg, TheTableStaysWhereTheCursorStoodWhicheverWayItCloses)
{
    struct TCase
    {
        TClose Close;
        bool Ok;
    };
    // Each case starts on the first row and moves to row 2. Only Cancel returns false and leaves
    // KeyValue empty.
    for (const TCase& c : {TCase{ByCancel, false}, TCase{ByOk, true}, TCase{ByEnter, true}, TCase{ByDoubleClick, true}}) {
        Dm.T_Catalog.First();
        MoveThenClose(2, c.Close);
        TDBLookup2Dlg dlg;
        EXPECT_EQ(dlg.Execute(Dm.T_Catalog, QStringLiteral("ID"), QStringLiteral("Выберите"), QStringLiteral("Список"),
                              {}, {}, {QStringLiteral("ID"), QStringLiteral("Name")}),
                  c.Ok);
        // Even after Cancel, the table stays on the row chosen in the grid, A102.
        EXPECT_EQ(CurrentId(), QStringLiteral("A102")) << int(c.Close);
        EXPECT_EQ(dlg.KeyValue(), c.Ok ? QVariant(QStringLiteral("A102")) : QVariant());
    }
}

TEST_F(LookupDlg, PromptCaptionColumnsAndF3)
{
    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TDBLookup2Dlg*>(w);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Список артикулов"));
        EXPECT_EQ(dlg->Memo->text(), QStringLiteral("Выберите нужный элемент."));
        QAbstractItemModel* m = dlg->Grid->model();
        // The three columns asked for appear in that order. The price is shown with a decimal
        // comma, "12,35", and no cell is editable.
        ASSERT_EQ(m->columnCount(), 3);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Код"));
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Наименование"));
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Цена"));
        EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("12,35"));
        EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_EQ(dlg->Grid->selectionBehavior(), QAbstractItemView::SelectRows);
        // Each F3 switches the grid between whole-row and single-cell selection, so two presses
        // restore row selection.
        QTest::keyClick(dlg->Grid, Qt::Key_F3);
        EXPECT_EQ(dlg->Grid->selectionBehavior(), QAbstractItemView::SelectItems);
        QTest::keyClick(dlg->Grid, Qt::Key_F3);
        EXPECT_EQ(dlg->Grid->selectionBehavior(), QAbstractItemView::SelectRows);
        dlg->reject();
    });
    TDBLookup2Dlg dlg;
    dlg.Execute(Dm.T_Catalog, QStringLiteral("ID"), QStringLiteral("Выберите нужный элемент."),
                QStringLiteral("Список артикулов"), {}, {},
                {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Price")});
}

// The dialog's filter goes and the caller's comes back after OK, Cancel and a failure alike.
TEST_F(LookupDlg, FilterIsPutBackOnEveryWayOut)
{
    TTable& t = Dm.T_Catalog;
    // Way 0 closes with OK, way 1 with Cancel, and way 2 passes a filter naming an unknown field.
    for (int way = 0; way < 3; ++way) {
        t.SetFilter(QStringLiteral("Group = 1"));
        t.SetFiltered(true);
        TDBLookup2Dlg dlg;
        bool raised = false;
        if (way < 2) {
            OnNextModal([way](QWidget* w) {
                auto* d = qobject_cast<TDBLookup2Dlg*>(w);
                // Only the dialog's own filter is in force while it is open.
                EXPECT_EQ(d->Grid->model()->rowCount(), 1);
                way == 0 ? d->OKBut->click() : d->CancelBut->click();
            });
            // The dialog's filter "ID = 'A102'" replaces the caller's "Group = 1" while the dialog
            // is open.
            dlg.Execute(t, QStringLiteral("ID"), {}, {}, QStringLiteral("ID = 'A102'"));
        } else {
            try {
                // The bad filter makes Execute throw, and the caller's filter must still be
                // restored.
                dlg.Execute(t, QStringLiteral("ID"), {}, {}, QStringLiteral("NoSuchField = 1"));
            } catch (const std::exception&) {
                raised = true;
            }
            EXPECT_TRUE(raised);
        }
        EXPECT_EQ(t.Filter(), QStringLiteral("Group = 1")) << way;
        EXPECT_TRUE(t.Filtered()) << way;
        // Two rows means the caller's "Group = 1" filter is in force again.
        EXPECT_EQ(t.RecordCount(), 2) << way;
        t.SetFiltered(false);
        t.SetFilter(QString());
    }
}

TEST_F(LookupDlg, LinkedFieldPositionsTheListAndReceivesTheKeyOnOkOnly)
{
    // An article row stands in for any row of a caller's table.
    Dm.T_FrnArt.First();
    // The linked field names the caller's table and column that receive the chosen key.
    TLinkedField linked{&Dm.T_FrnArt, QStringLiteral("CatalogID")};
    ASSERT_EQ(Dm.T_FrnArt.FieldByName(QStringLiteral("CatalogID")).AsString(), QStringLiteral("A100"));
    Dm.T_FrnArt.Edit();
    // A lower-case "a103" checks that positioning ignores case: the list opens on row 3, A103.
    Dm.T_FrnArt.FieldByName(QStringLiteral("CatalogID")).SetValue(QStringLiteral("a103"));
    Dm.T_FrnArt.Post();

    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TDBLookup2Dlg*>(w);
        // Positioned on the linked value whatever its case, and the grid has the focus.
        EXPECT_EQ(d->Grid->currentIndex().row(), 3);
        EXPECT_EQ(d->focusWidget(), d->Grid);
        d->Grid->setCurrentIndex(d->Grid->model()->index(1, 0));
        d->CancelBut->click();
    });
    TDBLookup2Dlg cancelled;
    // After Cancel, the linked row stays in Browse with its value unchanged.
    EXPECT_FALSE(cancelled.Execute(Dm.T_Catalog, QStringLiteral("ID"), {}, {}, {}, linked));
    EXPECT_EQ(Dm.T_FrnArt.State(), TDataSetState::Browse);
    EXPECT_EQ(Dm.T_FrnArt.FieldByName(QStringLiteral("CatalogID")).AsString(), QStringLiteral("a103"));

    MoveThenClose(1, ByOk);
    TDBLookup2Dlg chosen;
    EXPECT_TRUE(chosen.Execute(Dm.T_Catalog, QStringLiteral("ID"), {}, {}, {}, linked));
    // After OK, the key A101 is written into the linked row, which is left in Edit without a post,
    // so the test cancels it.
    EXPECT_EQ(Dm.T_FrnArt.State(), TDataSetState::Edit);
    EXPECT_EQ(Dm.T_FrnArt.FieldByName(QStringLiteral("CatalogID")).AsString(), QStringLiteral("A101"));
    Dm.T_FrnArt.Cancel();
}

} // namespace
