/*
 * Exercises TokfOrderSelection against order files written into a temporary folder that is set as
 * the orders folder for each test. It covers turning paths into stored references and back,
 * finding the position behind an entry, refreshing, building the priced material list with and
 * without rounding to minimum trade quantities, saving and loading, and sorting. The fixture
 * writes order 7 under Sub with positions 001 (2 pieces) and 002 (5 pieces), and order 8 with one
 * position of 1 piece. Each position lists one unit of article A or B from a fake catalogue with a
 * single currency at rate 1.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "fake_catalogue.h"
#include "model/order_files.h"
#include "model_fixtures.h"
#include "support/scripted_messages.h"

namespace {

class Selection : public ::testing::Test
{
protected:
    Selection()
    {
        SetOrdersFolder(dir.path());
        // Made here, before the first SaveOrder writes a file into it.
        QDir(dir.path()).mkdir(QStringLiteral("Sub"));
        catalogue.Currencies = {{1, 1.0}};
        TakeSnapshot(rates);
        catalogue.AddArticle(QStringLiteral("A"), "2");
        catalogue.AddArticle(QStringLiteral("B"), "1");
        SaveOrder(QStringLiteral("Sub/seven.kfo370"), QStringLiteral("7"), {{"001", 2, "A"}, {"002", 5, "A"}});
        SaveOrder(QStringLiteral("eight.kfo370"), QStringLiteral("8"), {{"001", 1, "B"}});
    }
    // Clears the orders folder setting before dir and its files are destroyed, so the setting does
    // not outlive the temporary folder.
    ~Selection() override { SetOrdersFolder(QString()); }

    // One position to write: its number, how many pieces, and the single article in its material
    // list.
    struct TPos
    {
        const char* No;
        int Number;
        const char* Article;
    };
    // Each position is named "Окно " plus its number and gets one line of quantity 1 in its first
    // sash's list. An article's total in a selection is therefore the sum of piece counts, as with
    // A = 2 + 5 = 7 below.
    void SaveOrder(const QString& name, const QString& no, std::initializer_list<TPos> positions)
    {
        TokfOrder order;
        order.No = no;
        for (const TPos& p : positions) {
            TokfConstruction& c = order.AddPosition();
            c.PosNo = QString::fromLatin1(p.No);
            c.Name = QStringLiteral("Окно ") + c.PosNo;
            c.Number = p.Number;
            TokfMatListItem line;
            line.ID = QString::fromLatin1(p.Article);
            line.Quantity = 1;
            c.Flugel1.MatList.Add(line);
        }
        // A failed save is fatal only for this helper: gtest's ASSERT returns from the void
        // function, and the calling test goes on.
        ASSERT_TRUE(order.SaveToFile(dir.filePath(name)));
    }
    // SetOrderPath turns the full path into the stored reference, in the form OrderFileReference
    // gives. The caller fills the rest of the returned entry.
    TokfOrderSelectionItem& AddEntry(const char* file, const char* posNo)
    {
        TokfOrderSelectionItem& e = selection.Add();
        e.SetOrderPath(dir.filePath(QString::fromLatin1(file)));
        e.PosNo = QString::fromLatin1(posNo);
        return e;
    }

    QTemporaryDir dir;
    TFakeCatalogue catalogue;
    TokfCurrencyList rates;
    TPricingScope scope{1, rates};
    TokfOrderSelection selection;
};

} // namespace

TEST_F(Selection, OrderFileReferences)
{
    const QString folder = QStringLiteral("C:\\Diravir\\Orders");
    // Inside the folder, compared without regard to letter case, the path becomes % plus the
    // remainder, all upper case.
    EXPECT_EQ(OrderFileReference(QStringLiteral("c:\\diravir\\orders\\sub\\Заказ.kfo370"), folder),
              QStringLiteral("%SUB\\ЗАКАЗ.KFO370"));
    // Outside the folder the whole path is only upper-cased.
    EXPECT_EQ(OrderFileReference(QStringLiteral("D:\\other\\a.kfo370"), folder), QStringLiteral("D:\\OTHER\\A.KFO370"));
    // OrdersOld begins with the folder's text but is another folder, so the path is not treated as
    // inside.
    EXPECT_EQ(OrderFileReference(QStringLiteral("C:\\Diravir\\OrdersOld\\a.kfo370"), folder),
              QStringLiteral("C:\\DIRAVIR\\ORDERSOLD\\A.KFO370"));
    // An existing % reference is only upper-cased.
    EXPECT_EQ(OrderFileReference(QStringLiteral("%sub\\a.kfo370"), folder), QStringLiteral("%SUB\\A.KFO370"));
    // OrderFilePath reverses the reference: % becomes the folder, and the result is upper case.
    EXPECT_EQ(OrderFilePath(QStringLiteral("%SUB\\A.KFO370"), folder), QStringLiteral("C:\\DIRAVIR\\ORDERS\\SUB\\A.KFO370"));
    EXPECT_EQ(OrderFilePath(QStringLiteral("d:\\x.kfo370"), folder), QStringLiteral("D:\\X.KFO370"));

    const TokfOrderSelectionItem& e = AddEntry("Sub/seven.kfo370", "001");
    // dir.filePath joins with /, and that separator is kept as is.
    EXPECT_EQ(e.OrderFile, QStringLiteral("%SUB/SEVEN.KFO370"));
    TokfConstruction* position = selection.EntryPosition(e);
    ASSERT_NE(position, nullptr); // found on a file system that tells letter case apart
    EXPECT_EQ(position->Number, 2);
    // The order loaded for this lookup is freed by the test through the position's Order link.
    delete position->Order;
}

TEST_F(Selection, OrderNumbersRefreshAndMaterialList)
{
    AddEntry("Sub/seven.kfo370", "001");
    AddEntry("Sub/seven.kfo370", "002");
    AddEntry("eight.kfo370", "001");
    AddEntry("Sub/seven.kfo370", "001a").Number = 99; // no such position
    TScriptedMessages::Current().Clear();
    // Entries from orders 7,7,8,7 give "7,8,7": neighbouring entries from one order yield one
    // number. The unknown position 001a raises no message.
    EXPECT_EQ(selection.OrderNumbers(), QStringLiteral("7,8,7"));
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty());

    selection.Entry(1).Included = false;
    selection.Entry(0).Width = 1300;
    // false keeps the user's Included flags; the other fields are reloaded from the positions.
    selection.Refresh(false);
    EXPECT_EQ(selection.Entry(0).OrderNo, QStringLiteral("7"));
    EXPECT_EQ(selection.Entry(0).PosName, QStringLiteral("Окно 001"));
    EXPECT_EQ(selection.Entry(0).Number, 2);
    EXPECT_EQ(selection.Entry(0).Width, 0.0f); // the position's overall size: it has no outline
    EXPECT_FALSE(selection.Entry(1).Included);
    // An entry whose position is not found keeps its fields. Its OrderNo was never set, so it
    // stays empty.
    EXPECT_EQ(selection.Entry(3).Number, 99);
    EXPECT_TRUE(selection.Entry(3).OrderNo.isEmpty());
    EXPECT_EQ(selection.IndexOf(QStringLiteral("8"), QStringLiteral("001")), 2);
    EXPECT_EQ(selection.IndexOf(QStringLiteral("7"), QStringLiteral("001A")), -1);

    TokfMatList list;
    // Lines are summed per article over included entries, piece count times line quantity. A = 2 x
    // 1 from entry 0 only, at price 2, cost 4; B comes from order 8.
    selection.BuildMatList(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Line(0).ID, QStringLiteral("A"));
    EXPECT_EQ(list.Line(0).Quantity, 2.0f); // the second position is not included
    EXPECT_EQ(list.Line(0).Price, TMoney::Parse(QStringLiteral("2")));
    EXPECT_EQ(list.Line(0).Cost, TMoney::Parse(QStringLiteral("4")));
    EXPECT_EQ(list.Line(1).ID, QStringLiteral("B"));

    // true takes Included back from the position, so entry 1 is in again.
    selection.Refresh(true);
    EXPECT_TRUE(selection.Entry(1).Included);
}

TEST_F(Selection, MissingOrderIsSkippedWithOneMessage)
{
    AddEntry("gone.kfo370", "001");
    AddEntry("gone.kfo370", "002");
    AddEntry("eight.kfo370", "001");
    TScriptedMessages::Current().Clear();
    // Both entries of gone.kfo370 share one load-error message, and only order 8's number is
    // listed.
    EXPECT_EQ(selection.OrderNumbers(), QStringLiteral("8"));
    ASSERT_EQ(TScriptedMessages::Current().Texts().size(), 1);
    EXPECT_TRUE(TScriptedMessages::Current().Texts().front().startsWith(QStringLiteral("Ошибка загрузки заказа!")));
    // The entry of the missing file yields no position.
    EXPECT_EQ(selection.EntryPosition(selection.Entry(0)), nullptr);
}

TEST_F(Selection, SaveLoadAndForeignFiles)
{
    AddEntry("Sub/seven.kfo370", "001");
    selection.Add().OrderFile = QStringLiteral("D:\\ELSEWHERE\\X.KFO370");
    const QString path = dir.filePath(QStringLiteral("NewSel.kfs370"));
    ASSERT_TRUE(selection.SaveToFile(path));
    TokfOrderSelection back;
    ASSERT_EQ(back.LoadFromFile(path).Status, TFileStatus::Done);
    // References are written as held: the relative one keeps its %, the foreign one its full path.
    EXPECT_EQ(back.Entry(0).OrderFile, QStringLiteral("%SUB/SEVEN.KFO370"));
    EXPECT_EQ(back.Entry(1).OrderFile, QStringLiteral("D:\\ELSEWHERE\\X.KFO370"));
    // Writing the loaded selection gives exactly the saved bytes.
    EXPECT_EQ(StoredBytes(back), StoredBytes(selection));

    const TFileResult foreign = back.LoadFromFile(dir.filePath(QStringLiteral("eight.kfo370")));
    // A failed TFileResult tests false; an order file is refused by its kind, not read as a
    // selection.
    EXPECT_FALSE(foreign);
    EXPECT_EQ(foreign.Message, QStringLiteral("Ошибка загрузки выборки!\r\n(Файл не является файлом выборки)"));

    const QByteArray good = StoredBytes(selection);
    QFile file(path);
    // Every prefix from empty to one byte short must fail with a selection-load message instead of
    // loading part of the file.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(good.left(cut));
        file.close();
        const TFileResult loaded = back.LoadFromFile(path);
        EXPECT_FALSE(loaded) << cut;
        EXPECT_TRUE(loaded.Message.startsWith(QStringLiteral("Ошибка загрузки выборки!\r\n(")));
    }
}

TEST_F(Selection, EntrySorting)
{
    // Rows of order, position and name, entered out of order; each file reference is % plus the
    // order number.
    const char* rows[][3] = {{"8", "002", "Б"}, {"7", "002", "А"}, {"7", "001", "Б"}};
    for (const auto& row : rows) {
        TokfOrderSelectionItem& e = selection.Add();
        e.OrderNo = QString::fromLatin1(row[0]);
        e.PosNo = QString::fromLatin1(row[1]);
        e.PosName = QString::fromUtf8(row[2]);
        e.OrderFile = QStringLiteral("%") + e.OrderNo;
    }
    const auto keys = [&] {
        QStringList k;
        for (int i = 0; i < selection.Count(); ++i)
            k << selection.Entry(i).OrderNo + QLatin1Char('/') + selection.Entry(i).PosNo;
        return k;
    };
    selection.SortByOrderPos();
    EXPECT_EQ(keys(), (QStringList{"7/001", "7/002", "8/002"}));
    // Position first gives 001 before both 002, then order 7 before 8: the same sequence here.
    selection.SortByPosOrder();
    EXPECT_EQ(keys(), (QStringList{"7/001", "7/002", "8/002"}));
    // Name А first (7/002), then the two Б entries by order and position.
    selection.SortByNameOrderPos();
    EXPECT_EQ(keys(), (QStringList{"7/002", "7/001", "8/002"}));
    // Files %7, %7, %8 sort the same way as the orders.
    selection.SortByFileOrderPos();
    EXPECT_EQ(keys(), (QStringList{"7/001", "7/002", "8/002"}));
}

TEST(MinTradeRounding, QuantitiesGoUpToWholeMultiples)
{
    const struct
    {
        float Quantity;
        double MinTrade;
        float Expected;
    } cases[] = {
        {250, 100, 300},   // a fraction of a pack buys the whole pack
        {300, 100, 300},   // an exact multiple stays
        {2.5f, 1, 3},      // metres of a cut article
        {2.5f, 0.5, 2.5f},
        {0.3f, 0.1, 0.3f}, // a single that is not exactly 3 x 0.1 is still a multiple
        {0.31f, 0.1, 0.4f},
        {7, 0, 7},         // no minimum trade quantity
        {7, -5, 7},
        {0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Quantity << " by " << c.MinTrade);
        // EXPECT_FLOAT_EQ allows a few units in the last place, as values like 0.4 are not exact
        // in binary.
        EXPECT_FLOAT_EQ(RoundUpToMinTrade(c.Quantity, c.MinTrade), c.Expected);
    }
}

// With RoundMode 1 the selection's list buys whole packs, costed from the rounded quantity; with 0
// it lists what is fitted.
TEST_F(Selection, RoundModeRoundsTheListUpToTheMinimumTradeQuantity)
{
    AddEntry("Sub/seven.kfo370", "001"); // 2 x A
    AddEntry("Sub/seven.kfo370", "002"); // 5 x A
    AddEntry("eight.kfo370", "001");     // 1 x B
    const struct
    {
        std::uint8_t RoundMode;
        double MinTradeA;
        double MinTradeB;
        float A;
        float B;
    } cases[] = {
        {1, 5, 0, 10, 1},  // A: 7 up to 10; B has none
        {1, 7, 0, 7, 1},   // an exact multiple stays
        {1, 5, 10, 10, 10},
        {0, 5, 10, 7, 1},  // rounding off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.RoundMode) << ", A by " << c.MinTradeA);
        selection.RoundMode = c.RoundMode;
        // The catalogue changes between cases without rebuilding the selection, so each
        // BuildMatList sees the current minimum.
        catalogue.Articles[QStringLiteral("A")].MinTrade = c.MinTradeA;
        catalogue.Articles[QStringLiteral("B")].MinTrade = c.MinTradeB;
        TokfMatList list;
        selection.BuildMatList(list);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Line(0).Quantity, c.A);
        // Cost follows the rounded quantity: mode 1 with minimum 5 gives A 10 x 2 = 20.
        EXPECT_EQ(list.Line(0).Cost, list.Line(0).Price * static_cast<long double>(c.A));
        EXPECT_EQ(list.Line(0).Price, TMoney::Parse(QStringLiteral("2")));
        EXPECT_EQ(list.Line(1).Quantity, c.B);
        EXPECT_EQ(list.Line(1).Cost, list.Line(1).Price * static_cast<long double>(c.B));
        // MatListCost is the sum of the line costs.
        EXPECT_EQ(MatListCost(list), list.Line(0).Cost + list.Line(1).Cost);
    }
}
