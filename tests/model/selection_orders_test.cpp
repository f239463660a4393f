/*
 * Adds whole orders to a TokfOrderSelection and checks the entries that result.
 * AddOrderToSelection takes an order file and returns the indices of the entries it filled. Adding
 * the same file again reuses those entries instead of appending new ones.
 * AddRegistryOrdersToSelection resolves marked registry order numbers to files, keeps the marking
 * order and reports a missing file by message. Column lets one field across the whole selection be
 * compared in one assertion.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "model/selection.h"
#include "model/selection_orders.h"
#include "support/registry_fixture.h"

namespace {

class SelectionOrders : public TRegistryFixture
{
protected:
    // Reads the given member from each entry in index order. For example, &PosNo over five entries
    // gives five strings.
    QStringList Column(QString TokfOrderSelectionItem::*field) const
    {
        QStringList values;
        for (int i = 0; i < Selection.Count(); ++i)
            values << Selection.Entry(i).*field;
        return values;
    }
    TokfOrderSelection Selection;
};

// Five positions, two of them left out of the order's totals: all five come in, included. Added
// again, the entries take the order's new values and keep the flags the user gave them.
TEST_F(SelectionOrders, AnOrderAddedTwiceUpdatesItsEntriesAndKeepsTheirFlags)
{
    const QString path = SaveOrder(InOrders(QStringLiteral("Five.kfo370")), {QStringLiteral("5"), {}, {}, {}, 5});
    TokfOrder order;
    ASSERT_TRUE(order.LoadFromFile(path));
    order.Position(1).Included = false;
    order.Position(3).Included = false;
    ASSERT_TRUE(order.SaveToFile(path));

    // The returned list holds the index of each entry filled, one per position of the order.
    EXPECT_EQ(AddOrderToSelection(Selection, path), (QList<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(Selection.Count(), 5);
    EXPECT_EQ(Selection.CountIncluded(), 5);
    EXPECT_EQ(Column(&TokfOrderSelectionItem::PosNo),
              (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")}));
    EXPECT_EQ(Selection.Entry(0).Width, 700.0f);
    EXPECT_EQ(Selection.Entry(4).Width, 1100.0f);
    EXPECT_EQ(Selection.Entry(4).Height, 1400.0f);
    // The stored reference is upper case and starts with %, the form used for a file inside the
    // orders folder.
    EXPECT_EQ(Selection.Entry(2).OrderFile, QStringLiteral("%FIVE.KFO370"));

    Selection.Entry(2).Included = false;
    order.Position(2).Name = QStringLiteral("Дверь");
    order.Position(0).Number = 4;
    ASSERT_TRUE(order.SaveToFile(path));
    // Same file again gives the same indices and the same count, so existing entries are matched
    // and updated, not appended.
    EXPECT_EQ(AddOrderToSelection(Selection, path), (QList<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(Selection.Count(), 5);
    EXPECT_FALSE(Selection.Entry(2).Included);
    EXPECT_EQ(Selection.CountIncluded(), 4);
    EXPECT_EQ(Selection.Entry(2).PosName, QStringLiteral("Дверь"));
    EXPECT_EQ(Selection.Entry(0).Number, 4);

    // Refreshed from the file, the sizes stay those of the positions.
    Selection.Entry(4).Width = 0;
    // With true, Included is taken back from the file's positions. Entry 2 returns to included,
    // and entry 3, whose position was excluded in the file, stays out.
    Selection.Refresh(true);
    EXPECT_EQ(Selection.Entry(4).Width, 1100.0f);
    EXPECT_EQ(Selection.Entry(4).Height, 1400.0f);
    EXPECT_TRUE(Selection.Entry(2).Included);
    EXPECT_FALSE(Selection.Entry(3).Included);
}

TEST_F(SelectionOrders, RegistryRowsBringTheirOrdersAndAMissingFileIsReported)
{
    QStringList paths;
    for (const char* no : {"1", "2", "3"})
        paths << SaveOrder(QString::fromLatin1(no) + QStringLiteral(".kfo370"), QString::fromLatin1(no));
    ASSERT_EQ(RegisterOrderFiles(Registry(), paths), 3);
    // The registry row for order 1 remains while its file is gone.
    ASSERT_TRUE(QFile::remove(paths[0]));

    const QStringList marked{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")};
    // Marked 3,1,2 with order 1 missing, so only two entries come in, still in marking order.
    EXPECT_EQ(AddRegistryOrdersToSelection(Selection, Registry(), marked), (QList<int>{0, 1}));
    EXPECT_EQ(Column(&TokfOrderSelectionItem::OrderNo), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    const QStringList texts = TScriptedMessages::Current().Texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Невозможно найти файл заказа № 1!\r\nФайл: "))) << texts[0].toStdString();
}

} // namespace
