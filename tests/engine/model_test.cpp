#include <QTemporaryDir>

#include "catalog/catalog_import.h"
#include "engine/fittings_engine.h"
#include "engine_fixture.h"
#include "model/construction.h"
#include "model/currency_list.h"
#include "model/order.h"
#include "model/pricing.h"

using namespace Engine;

namespace {

class ModelTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterFittingsEngine();
        Previous = PricingContext();
        TakeSnapshot(Rates);
        SetPricingContext({1, 0, &Rates});
    }
    void TearDown() override
    {
        SetPricingContext(Previous);
        RegisterFittingsCalculator(nullptr);
        EngineTest::TearDown();
    }
    static TFittingsChoice Choice()
    {
        TFittingsChoice c;
        c.FurnSys = QStringLiteral("100");
        c.ProfSys = QStringLiteral("K1");
        c.Color = QStringLiteral("BR");
        c.FalzType = 101;
        c.StulpType = 301;
        c.OpenType = 401;
        c.ProfWidth = 68;
        c.ProfThickness = 70;
        c.First.DornType = 201;
        c.Second.DornType = 201;
        return c;
    }
    static QStringList Lines(const TokfFlugel& f)
    {
        QStringList lines;
        if (!f.Complect)
            return lines;
        for (int i = 0; i < f.Complect->ItemCount(); ++i) {
            const TokfFurnItem& item = f.Complect->Item(i);
            lines << QStringLiteral("%1 x%2 s%3 %4").arg(item.ID).arg(item.Count).arg(item.SideNo).arg(item.ParentComplect);
        }
        return lines;
    }

    TokfCurrencyList Rates;
    TPricingContext Previous;
};

} // namespace

TEST_F(ModelTest, SingleSashThroughTheModel)
{
    TokfOrder order;
    TokfConstruction pos(&order);
    pos.Arrangement = arSingle;
    pos.BuildOutline(TOutlineShape{1000, 1400, 0, 0, 0, 0, 0}, 201);
    TFittingsChoice choice = Choice();
    choice.First.MainComplect = QStringLiteral("MAIN");
    choice.First.HandleComplect = QStringLiteral("HANDLE");
    pos.SetFittings(choice);
    ASSERT_TRUE(pos.Flugel1.Complect);
    EXPECT_EQ(Lines(pos.Flugel1), (QStringList{QStringLiteral("ART-HND2 x1 s2 HANDLE"), QStringLiteral("ART-NC x1 s3 MAIN"),
                                               QStringLiteral("ART-PLAIN x1 s1 MAIN")}));
    // The handle side from the side roles gets the article's height.
    EXPECT_TRUE(pos.Flugel1.Side(1).HandleSide);
    EXPECT_EQ(pos.Flugel1.Side(1).HandleHeight, 1050);
    EXPECT_TRUE(pos.Flugel1.Side(0).OpenSide);
    EXPECT_EQ(pos.Flugel1.Complect->MainImage, 1);
}

// The prices of the three lines above, read from the catalogue's article, currency and price-group
// rows. Worked out by hand from tests/data/engine_catalog (euro 98.5; groups: 1 Reduce_1 0,
// 2 +12.5 %, 3 -4 %; Reduce_2 differs in every group, so a wrong column shows):
//   in roubles (rate 1):
//     ART-PLAIN 1 rub, group 1:    1 x 1 / 1 = 1.0000, x 1.00 = 1.0000
//     ART-NC 2.4 EUR, group 2:     2.4 x 98.5 / 1 = 236.4000, x 1.125 = 265.9500
//     ART-HND2 150 rub, group 3:   150 x 1 / 1 = 150.0000, x 0.96 = 144.0000
//     position 1 + 265.95 + 144 = 410.9500
//   in euro (rate 98.5):
//     ART-PLAIN 1 / 98.5 = 0.010152 -> 0.0102, x 1.00 = 0.0102
//     ART-NC 2.4 x 98.5 / 98.5 = 2.4000, x 1.125 = 2.7000
//     ART-HND2 150 / 98.5 = 1.522843 -> 1.5228, x 0.96 = 1.461888 -> 1.4619
//     position 0.0102 + 2.7 + 1.4619 = 4.1721
TEST_F(ModelTest, PricesConvertTheCurrencyAndMarkUpByPriceGroup)
{
    TokfOrder order;
    TokfConstruction pos(&order);
    pos.Arrangement = arSingle;
    pos.BuildOutline(TOutlineShape{1000, 1400, 0, 0, 0, 0, 0}, 201);
    TFittingsChoice choice = Choice();
    choice.First.MainComplect = QStringLiteral("MAIN");
    choice.First.HandleComplect = QStringLiteral("HANDLE");
    const auto prices = [&] {
        QStringList lines;
        for (int i = 0; i < pos.Flugel1.MatList.Count(); ++i) {
            const TokfMatListItem& line = pos.Flugel1.MatList.Line(i);
            lines << line.ID + QLatin1Char(' ') + line.Price.ToString();
        }
        lines.sort();
        return lines;
    };
    pos.SetFittings(choice);
    EXPECT_EQ(prices(), (QStringList{QStringLiteral("ART-HND2 144.0000"), QStringLiteral("ART-NC 265.9500"),
                                     QStringLiteral("ART-PLAIN 1.0000")}));
    EXPECT_EQ(pos.Price, TMoney::Parse(QStringLiteral("410.95")));

    SetPricingContext({2, 0, &Rates});
    pos.RecalcPrice();
    EXPECT_EQ(prices(), (QStringList{QStringLiteral("ART-HND2 1.4619"), QStringLiteral("ART-NC 2.7000"),
                                     QStringLiteral("ART-PLAIN 0.0102")}));
    EXPECT_EQ(pos.Price, TMoney::Parse(QStringLiteral("4.1721")));
}

TEST_F(ModelTest, TwoSashesSeeEachOther)
{
    TokfOrder order;
    TokfConstruction pos(&order);
    pos.Arrangement = arLeftMain;
    pos.BuildOutline(TOutlineShape{1300, 1400, 1, 600, 700, 0, 0}, 201);
    TFittingsChoice choice = Choice();
    choice.First.MainComplect = QStringLiteral("XSRC");
    choice.Second.MainComplect = QStringLiteral("USEIF");
    pos.SetFittings(choice);
    // Both rows of USEIF: the one that needs ART-X on the adjacent sash, and the unconditional one.
    EXPECT_EQ(Lines(pos.Flugel2), (QStringList{QStringLiteral("ART-PLAIN x1 s0 USEIF"), QStringLiteral("ART-PLAIN x1 s0 USEIF")}));

    // A failing calculation leaves the sash without the complect it was to get, and no table filtered.
    choice.Second.MainComplect = QStringLiteral("BAD-REQ");
    TokfConstruction other(&order);
    other.Arrangement = arSingle;
    other.BuildOutline(TOutlineShape{1000, 1400, 0, 0, 0, 0, 0}, 201);
    choice.First.MainComplect = QStringLiteral("BAD-REQ");
    EXPECT_TRUE(Raised([&] { other.SetFittings(choice); })
                    .startsWith(QStringLiteral("В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента "
                                               "фурнитуры [Обязательный элемент]!")));
    EXPECT_FALSE(other.Flugel1.Complect);
}

TEST_F(ModelTest, TwoEnginesOnTwoCataloguesGiveEachCataloguesAnswers)
{
    // A second copy of the test catalogue in which the plain article costs 2.00 under another name
    // and the main complect takes two of it. ART-NC is 265.9500 in both (worked out above).
    QTemporaryDir dir;
    ImportCatalog(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/engine_catalog"), dir.path());
    TDM second;
    second.ConnectCatalog(dir.path());
    second.OpenCatalogTables();
    ASSERT_TRUE(second.T_Catalog.Locate(QStringLiteral("ID"), QStringLiteral("ART-PLAIN")));
    second.T_Catalog.Edit();
    second.T_Catalog.FieldByName(QStringLiteral("Price")).SetAsFloat(2);
    second.T_Catalog.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Второй каталог"));
    second.T_Catalog.Post();
    ASSERT_TRUE(second.T_FrnSet.Locate(QStringLiteral("ID;Item"), {QStringLiteral("MAIN"), QStringLiteral("EPLAIN")}));
    second.T_FrnSet.Edit();
    second.T_FrnSet.FieldByName(QStringLiteral("Number")).SetAsInteger(2);
    second.T_FrnSet.Post();

    TFittingsEngine first(&Dm()), other(&second);
    const auto calculate = [&](TFittingsEngine& engine) {
        TFittingsCalculatorScope scope(engine);
        TokfOrder order;
        TokfConstruction pos(&order);
        pos.Arrangement = arSingle;
        pos.BuildOutline(TOutlineShape{1000, 1400, 0, 0, 0, 0, 0}, 201);
        TFittingsChoice choice = Choice();
        choice.First.MainComplect = QStringLiteral("MAIN");
        pos.SetFittings(choice);
        return Lines(pos.Flugel1).join(QLatin1Char('|')) + QStringLiteral(" = ") + pos.Price.ToString();
    };
    // Asked in turns, so that each engine answers again from what it remembers.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(calculate(first), QStringLiteral("ART-NC x1 s3 MAIN|ART-PLAIN x1 s1 MAIN = 266.9500"));
        EXPECT_EQ(calculate(other), QStringLiteral("ART-NC x1 s3 MAIN|ART-PLAIN x2 s1 MAIN = 269.9500"));
        EXPECT_EQ(first.ArticleName(QStringLiteral("ART-PLAIN")), QStringLiteral("Артикул ART-PLAIN"));
        EXPECT_EQ(other.ArticleName(QStringLiteral("ART-PLAIN")), QStringLiteral("Второй каталог"));
    }
}
