#include <QTest>
#include <gtest/gtest.h>

#include "windows/registry_grid_model.h"
#include "windows/registry_window_fixture.h"

namespace {

class RegistryCurrentRowTest : public TRegistryWindowFixture
{
protected:
    TScriptedMessages& Messages() { return TScriptedMessages::Current(); }
    // The highlighted rows, the row of the cursor marker and the order the commands work on.
    static QList<int> Highlighted(TOrderListForm& form)
    {
        QList<int> rows;
        for (const QModelIndex& index : form.Grid()->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }
    static int CursorRow(TOrderListForm& form) { return form.Table().RecNo() - 1; }
    static void Click(TOrderListForm& form, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect cell = form.Grid()->visualRect(form.GridModel()->index(row, TRegistryGridModel::colCustomer));
        QTest::mouseClick(form.Grid()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // One current row: highlighted, marked by the cursor and the grid's current index.
    static void ExpectOneCurrentRow(TOrderListForm& form, int row)
    {
        QApplication::processEvents();
        EXPECT_EQ(Highlighted(form), QList<int>{row});
        EXPECT_EQ(CursorRow(form), row);
        EXPECT_EQ(form.Grid()->currentIndex().row(), row);
    }
};

// Clicks with and without Ctrl, and a cursor moved by someone else (an order window registering
// its order), leave one current row; the deletion asks about that row by its number.
TEST_F(RegistryCurrentRowTest, HighlightAndCursorAreOneRowAndTheQuestionNamesIt)
{
    RegisterOrders({QStringLiteral("1207"), QStringLiteral("1208"), QStringLiteral("1209")});
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);

    Click(*form, 0);
    ExpectOneCurrentRow(*form, 0);
    Click(*form, 2, Qt::ControlModifier); // marks 1209 and goes there
    ExpectOneCurrentRow(*form, 2);
    Click(*form, 2, Qt::ControlModifier); // unmarks it and stays
    ExpectOneCurrentRow(*form, 2);
    EXPECT_FALSE(form->HasMarkedRows());

    ASSERT_TRUE(GoToRegistryRow(form->Table(), QStringLiteral("1207")));
    ExpectOneCurrentRow(*form, 0);

    Messages().Answer(0);
    Frame->DeleteRegOrderAction()->trigger();
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Удалить заказ № 1207?")});
    EXPECT_EQ(form->GridModel()->rowCount(), 3); // declined
    Messages().Clear();
    Frame->DeleteRegOrderAction()->trigger();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1208"), QStringLiteral("1209")}));
    ExpectOneCurrentRow(*form, CursorRow(*form));

    Messages().Clear();
    Click(*form, 0, Qt::ControlModifier);
    Click(*form, 1, Qt::ControlModifier);
    Messages().Answer(0);
    Frame->MoveToArchiveAction()->trigger();
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral(
                                      "Поместить в архив и удалить из реестра отмеченные заказы (2): № 1208, 1209?")});
}

} // namespace
