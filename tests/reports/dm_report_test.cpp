/*
 * Tests the report data module against the demo catalogue engine. The fixture reads an order from
 * JSON, installs settings with firm contacts, puts the order's pricing in force and binds the
 * module to a report. Tests walk the module's nested sources (positions, sash complects, complect
 * items, material list) with First, Next and Eof, and read named variables through GetValue or
 * evaluate template expressions through the bound report. A derived fixture saves the order to
 * disk and switches the module to a selection whose entries point at that file. TearDown releases
 * the report before removing the settings.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "config/setup.h"
#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "data_catalog/demo_engine_fixture.h"
#include "model/order.h"
#include "model/order_json.h"
#include "model/selection.h"
#include "platform/report/report.h"
#include "reports/dm_report.h"
#include "support/demo_order.h"
#include "support/scripted_messages.h"

namespace {

// A window with fittings, an excluded window, and a two-sash window (its left sash loses its fittings).
const char* const OrderJson = R"({
  "No": "R-17", "Customer": "Иванов", "Date": "2026-12-01", "Currency": 1, "NDSTax": 20,
  "ProfSys": "K9", "FurnSys": "100", "FurnColor": "SR", "FalzType": 101, "DornType": 201,
  "StulpType": 301, "OpenType": 401,
  "Positions": [
    {"PosNo": "001", "Name": "Окно кухня", "Number": 2, "Figure": 0, "B": 700, "H": 1400,
     "Fittings": {"Sashes": [{"MainComplect": "K100-PO-L", "HandleComplect": "H100-OK",
                              "Properties": ["0=111", "0=121", "1=141", "0=111"]}]}},
    {"PosNo": "002", "Name": "Не входит", "Included": false, "Figure": 0, "B": 500, "H": 600,
     "Fittings": {"Sashes": [{"MainComplect": "K100-PO-L"}]}},
    {"PosNo": "003", "Name": "Штульп", "Figure": 2, "B": 1400, "H": 1500,
     "Fittings": {"Sashes": [{"MainComplect": "K100-ST-A11", "HandleComplect": "H100-OK"},
                             {"MainComplect": "K100-ST-P22"}]}}
  ]})";

class ReportModuleTest : public TDemoEngineTest
{
protected:
    void SetUp() override
    {
        TScriptedMessages::Current().Clear();
        Settings = FilelessSettings(Scratch.path());
        Settings->FirmZipCode = QStringLiteral("(846)");
        Settings->FirmPhone2 = QStringLiteral("200-10-21");
        Settings->FirmFax = QStringLiteral("200-10-22");
        Settings->FirmName = QStringLiteral("ООО Окна");
        // Makes these settings the ones read for the _OKF_ variables; TearDown installs null
        // again.
        InstallSetup(Settings.get());
        TNewOrderDefaults defaults;
        defaults.ProfWidth = 70;
        defaults.ProfThickness = 70;
        const TOrderInput input = ReadOrderInput(OrderJson, defaults);
        ApplyOrderHeader(Order, input, defaults);
        TakeSnapshot(Order.Currencies);
        // The settings hold the pricing context: put the order's in force, as its window does.
        SetPricingContext({Order.Currency, Order.NDSTax, &Order.Currencies});
        for (const TPositionInput& in : input.Positions)
            BuildPosition(Order.AddPosition(), in);
        // Index 2 is position 003, the two-sash window.
        Order.Position(2).DropComplect(1); // the left sash of the pair loses its fittings
        Module.SetReportObject(&Order);
        Module.BindReport(Report);
    }
    void TearDown() override
    {
        Module.ReleaseReport();
        InstallSetup(nullptr);
    }

    QString Value(const QString& name)
    {
        TExprValue value;
        return Module.GetValue(name, value) ? value.ToString() : QStringLiteral("<none>");
    }
    QString Eval(const QString& expression) { return Report.Evaluate(expression).ToString(); }

    // The guard stops after 99 rows, so a source that never reaches Eof fails the expectation
    // instead of hanging the test.
    QStringList Rows(TReportDataSource& source, const QString& variable)
    {
        QStringList rows;
        int guard = 0;
        for (source.First(); !source.Eof() && ++guard < 100; source.Next())
            rows << Value(variable);
        return rows;
    }

    QTemporaryDir Scratch;
    std::unique_ptr<TokfSetup> Settings;
    TokfOrder Order;
    TDM_Report Module;
    TReport Report;
};

TEST_F(ReportModuleTest, PositionsAreTheIncludedOnesAndComplectsStopAtALeftSashWithout)
{
    // Position 002 is excluded, so the source skips it.
    EXPECT_EQ(Rows(Module.frdOrderPosSpec, QStringLiteral("_POS_NO")), QStringList({"001", "003"}));

    QStringList complects;
    for (Module.frdOrderPosSpec.First(); !Module.frdOrderPosSpec.Eof(); Module.frdOrderPosSpec.Next()) {
        int items = 0;
        for (Module.frdFrameFurnCompSpec.First(); !Module.frdFrameFurnCompSpec.Eof(); Module.frdFrameFurnCompSpec.Next())
            for (Module.frdFurnCompItemSpec.First(); !Module.frdFurnCompItemSpec.Eof(); Module.frdFurnCompItemSpec.Next())
                ++items;
        complects << Value(QStringLiteral("_POS_NO")) + QLatin1Char(':') + QString::number(items);
    }
    // Position 003's first sash lost its complect and the complect source yields nothing past it,
    // so 003 counts no items although its second sash keeps one.
    EXPECT_EQ(complects, QStringList({"001:" + QString::number(Order.Position(0).Flugel1.Complect->ItemCount()), "003:0"}));

    for (int i = 0; i < Order.PositionCount(); ++i)
        Order.Position(i).Included = false;
    // With every position excluded, First lands on Eof at once and position variables no longer
    // answer.
    Module.frdOrderPosSpec.First();
    EXPECT_TRUE(Module.frdOrderPosSpec.Eof());
    EXPECT_EQ(Value(QStringLiteral("_POS_NO")), QStringLiteral("<none>"));
}

TEST_F(ReportModuleTest, VariablesByGroupInAnyLetterCase)
{
    // Names are matched in any letter case: lower, mixed and upper all work.
    EXPECT_EQ(Value(QStringLiteral("_order_no")), QStringLiteral("R-17"));
    EXPECT_EQ(Value(QStringLiteral("_Order_Customer")), QStringLiteral("Иванов"));
    EXPECT_EQ(Value(QStringLiteral("_ORDER_DATE")), QStringLiteral("01.12.2026"));
    EXPECT_EQ(Value(QStringLiteral("_ORDER_FURNSYS")), QStringLiteral("Зеравед Классик"));
    EXPECT_EQ(Value(QStringLiteral("_ORDER_CURRENCY")), QStringLiteral("руб."));
    EXPECT_EQ(Value(QStringLiteral("_okf_firmname")), QStringLiteral("ООО Окна"));
    // The zip code and first phone are joined by a space, then the fax follows after a comma.
    EXPECT_EQ(Value(QStringLiteral("_OKF_PHONES")), QStringLiteral("(846) 200-10-21,200-10-22"));
    EXPECT_EQ(Value(QStringLiteral("_OKF_NOSUCH")), QStringLiteral("<none>"));
    // Position, complect and item names answer only while their source stands on a row.
    EXPECT_EQ(Value(QStringLiteral("_pos_name")), QStringLiteral("<none>"));
    EXPECT_EQ(Value(QStringLiteral("_CFCS_FURNSYS")), QStringLiteral("<none>"));
    Module.frdOrderPosSpec.First();
    Module.frdFrameFurnCompSpec.First();
    Module.frdFurnCompItemSpec.First();
    EXPECT_EQ(Value(QStringLiteral("_pos_name")), QStringLiteral("Окно кухня"));
    EXPECT_EQ(Value(QStringLiteral("_POS_NUMBER")), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("_POS_COST")), TExprValue(Order.Position(0).Cost().ToDouble()).ToString());
    EXPECT_EQ(Value(QStringLiteral("_CFCS_FALZSIZE_WIDTH")), QString::number(Order.Position(0).Flugel1.FalzSize().Width));
    EXPECT_EQ(Value(QStringLiteral("_CFCS_COMPLECTNAME")), QStringLiteral("Поворотно-откидное окно, левое"));
    EXPECT_EQ(Value(QStringLiteral("_CFCS_PRINTABLE")), QStringLiteral("True"));
    // The property keys each once, those the catalogue lacks left out; lines may hold several.
    Order.Position(0).Flugel1.Complect->Properties = {"0=111", "0=121\r\n1=141", "0=111", "0=9999"};
    EXPECT_EQ(Value(QStringLiteral("_CFCS_ALLPROPERTY")), QStringLiteral("111;121;141"));
    EXPECT_EQ(Value(QStringLiteral("_CFCS_PROPERTY")), QStringLiteral("111;121;141"));
    EXPECT_EQ(Value(QStringLiteral("_FCIS_INDEX")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("_FCIS_ID")), Order.Position(0).Flugel1.Complect->Item(0).ID);
    EXPECT_FALSE(Value(QStringLiteral("_FCIS_NAME")).isEmpty());
    // Stored floats reach the report as the numbers they were written as, not as their widening.
    Order.Position(0).Flugel1.Complect->Item(0).Length = 888.8f;
    Order.NDSTax = 18.3f;
    TExprValue number;
    ASSERT_TRUE(Module.GetValue(QStringLiteral("_FCIS_LENGTH"), number));
    EXPECT_EQ(number.ToNumber(), 888.8);
    ASSERT_TRUE(Module.GetValue(QStringLiteral("_ORDER_NDSTAX"), number));
    EXPECT_EQ(number.ToNumber(), 18.3);
}

TEST_F(ReportModuleTest, MaterialListBuiltSortedAndCheckedAgainstTheCatalogue)
{
    // The material list is empty until _INIT_ORDERMATLIST builds it.
    EXPECT_EQ(Rows(Module.frdOrderMatList, QStringLiteral("_OMS_ID")), QStringList());
    Eval(QStringLiteral("_INIT_ORDERMATLIST('')"));
    const QStringList byId = Rows(Module.frdOrderMatList, QStringLiteral("_OMS_ID"));
    ASSERT_GT(byId.size(), 3);
    QStringList sorted = byId;
    // With an empty argument the list comes sorted by ID in CP1251 order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return CompareCp1251(a, b) < 0; });
    EXPECT_EQ(byId, sorted);

    // The argument is an expression and is evaluated first, giving SORT_BY_NAME; the function name
    // works in lower case too.
    Eval(QStringLiteral("_init_ordermatlist('SORT_' + 'BY_NAME')"));
    const QStringList names = Rows(Module.frdOrderMatList, QStringLiteral("_OMS_NAME"));
    EXPECT_EQ(names.size(), byId.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const QString& a, const QString& b) { return CompareCp1251(a, b) < 0; }));

    // A line whose article left the catalogue: its name raises, the raw values still answer.
    Module.frdOrderMatList.First();
    // The ID is changed after the list was built, so the list is rebuilt below to take it in.
    Order.Position(0).Flugel1.MatList.Line(0).ID = QStringLiteral("NO-SUCH");
    Eval(QStringLiteral("_INIT_ORDERMATLIST"));
    QString missing;
    for (Module.frdOrderMatList.First(); !Module.frdOrderMatList.Eof(); Module.frdOrderMatList.Next())
        if (Value(QStringLiteral("_OMS_ID")) == QLatin1String("NO-SUCH"))
            break;
    TExprValue value;
    try {
        // Here GetValue throws instead of returning false; the message names the code, the field
        // sought and the key field.
        Module.GetValue(QStringLiteral("_OMS_NAME"), value);
    } catch (const std::exception& e) {
        missing = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(missing, QStringLiteral("В каталоге отсутствуют данные для [NO-SUCH]!\r\n(Поиск [Наименование] через [Код])"));
    // The article answers with an empty string rather than raising.
    EXPECT_EQ(Value(QStringLiteral("_OMS_ARTICLE")), QString());
    // A length cut to measure: 0.444 m on each of the position's two windows.
    EXPECT_EQ(Order.Position(0).Number, 2);
    Order.Position(0).Flugel1.MatList.Line(0).Quantity = 0.444f;
    Eval(QStringLiteral("_INIT_ORDERMATLIST"));
    for (Module.frdOrderMatList.First(); !Module.frdOrderMatList.Eof(); Module.frdOrderMatList.Next())
        if (Value(QStringLiteral("_OMS_ID")) == QLatin1String("NO-SUCH"))
            break;
    ASSERT_TRUE(Module.GetValue(QStringLiteral("_OMS_NUMBER"), value));
    // 0.444 per window times Number 2 gives 0.888, computed from the float as written.
    EXPECT_EQ(value.ToNumber(), 0.888);
}

// One parameterised case: an expression and the text its value must print as, both UTF-8.
struct TFunctionCase
{
    const char* Expression;
    const char* Result;
};

class ReportFunctionTest : public ReportModuleTest, public ::testing::WithParamInterface<TFunctionCase>
{
};

TEST_P(ReportFunctionTest, Evaluates)
{
    // Each case runs on the fixture's report, so the catalogue, order and settings are in place.
    EXPECT_EQ(Eval(QString::fromUtf8(GetParam().Expression)), QString::fromUtf8(GetParam().Result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFunctionTest,
    ::testing::Values(
        TFunctionCase{"_GETCATALOG_FIELDBYID('ZV-10115', 'Article')", "ЗВ 10115"},
        TFunctionCase{"_GETCATALOG_FIELDBYID('ZV-10115', 'Price')", "9,75"},
        TFunctionCase{"_GETCATALOG_FIELDBYID('NO-SUCH', 'Article')", "???"},
        TFunctionCase{"_GETCATALOG_FIELDBYID('ZV-10115', 'Colour')", "???"},
        TFunctionCase{"_GETCATALOG_FIELDBYID('', 'Article')", "???"},
        TFunctionCase{"_GETCATALOG_FIELDLISTBYID('ZV-10115; NO-SUCH', 'Article', ', ')", "ЗВ 10115, , "},
        TFunctionCase{"_GETCATALOG_FIELDLISTBYID('ZV-701SR', 'Article; ;Unit', '')", "ЗВ 701SR шт\r\n"},
        TFunctionCase{"_GETCATALOG_FIELDLISTBYID('ZV-701SR', 'Article;: ;ProdArticle', '|')", "ЗВ 701SR: 301400|"},
        TFunctionCase{"_GETCATALOG_FIELDLISTBYID('', 'Article', ', ')", "???"},
        TFunctionCase{"_GETCATALOG_FIELDLISTBYID('ZV-701SR', '', ', ')", "???"},
        TFunctionCase{"_GETSYSPROP_FIELDLISTBYID('111;112;111;9999', 'PrintName', '; ')", "Микролифт: нет; Микролифт: есть"},
        TFunctionCase{"_GETSYSPROP_FIELDLISTBYID('111;112', 'GroupName', '')", "Микролифт"},
        TFunctionCase{"_GETSYSPROP_FIELDLISTBYID('', 'GroupName', '')", "???"},
        TFunctionCase{"_REPLACESTR('a-b-c', '-', '+')", "a+b+c"},
        TFunctionCase{"_REPLACESTR('a-b-c', 'B', '+')", "a-b-c"},
        TFunctionCase{"_REPLACESTR('a-b-c', '', '+')", ""},
        TFunctionCase{"_REPLACESTR('', '-', '+')", ""},
        TFunctionCase{"_GETFURNITEM_FIELDBYID('NO-SUCH', 'Name')", "???"},
        TFunctionCase{"_GETFURNITEM_FIELDBYID('ZV-10115', 'Colour')", "???"},
        TFunctionCase{"_moneybyword_rus(1234.5)", "Одна тысяча двести тридцать четыре рубля 50"},
        TFunctionCase{"_MONEYBYWORD_RUS(0)", "Ноль рублей 00"},
        TFunctionCase{"_MONEYBYWORD_RUS('не число')", "Ноль рублей 00"},
        TFunctionCase{"_INIT_SOMETHINGELSE(1)", ""}));

// A list of codes is looked up code by code: a template that hands over tens of thousands would
// stall the report for minutes, and is told the bound instead.
TEST_F(ReportModuleTest, AListOfCodesIsBounded)
{
    const auto listOf = [](int codes) {
        // Every 'a' becomes 'ZV-10115;', so n letters give n codes and an empty one after the last
        // separator.
        return QStringLiteral("_REPLACESTR('%1', 'a', 'ZV-10115;')").arg(QString(codes, u'a'));
    };
    // 1999 codes and the empty one after the last separator: 2000, the most a list may hold.
    EXPECT_TRUE(Eval(QStringLiteral("_GETCATALOG_FIELDLISTBYID(%1, 'Article', ',')").arg(listOf(1999)))
                    .startsWith(QStringLiteral("ЗВ 10115,")));
    for (const char* function : {"_GETCATALOG_FIELDLISTBYID", "_GETSYSPROP_FIELDLISTBYID"}) {
        try {
            // 2000 codes plus the trailing empty one make 2001, one past the bound.
            Eval(QStringLiteral("%1(%2, 'Article', ',')").arg(QString::fromLatin1(function), listOf(2000)));
            ADD_FAILURE() << function << ": a list past the bound was looked up";
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("%1: в списке 2001 кодов, допускается не более 2000")
                                                 .arg(QString::fromLatin1(function))))
                << e.Message().toStdString();
        }
    }
}

TEST_F(ReportModuleTest, LookupsLeaveTheSharedCursorsAlone)
{
    // Filtered down to a single record before the lookups, so that any change to its position or
    // filter shows.
    TTable& catalog = Dm->T_Catalog;
    catalog.SetFilter(QStringLiteral("ID = 'ZV-701SR'"));
    catalog.SetFiltered(true);
    catalog.First();
    // Looks up other IDs than the one the filtered cursor stands on.
    Eval(QStringLiteral("_GETCATALOG_FIELDLISTBYID('ZV-10115;ZV-701BL', 'Name')"));
    Module.frdOrderPosSpec.First();
    Module.frdFrameFurnCompSpec.First();
    for (Module.frdFurnCompItemSpec.First(); !Module.frdFurnCompItemSpec.Eof(); Module.frdFurnCompItemSpec.Next())
        Value(QStringLiteral("_FCIS_ARTICLE"));
    EXPECT_EQ(catalog.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("ZV-701SR"));
    EXPECT_EQ(catalog.RecordCount(), 1);
    // The filter is removed at the end, since the table belongs to the engine fixture and not to
    // this test.
    catalog.SetFiltered(false);
    catalog.SetFilter(QString());
}

class SelectionReportTest : public ReportModuleTest
{
protected:
    void SetUp() override
    {
        ReportModuleTest::SetUp();
        const QString file = Scratch.filePath(QStringLiteral("R-17.kfo370"));
        // Saved so that the selection entries load their positions from this file.
        ASSERT_TRUE(Order.SaveToFile(file));
        Selection.No = QStringLiteral("S-1");
        for (const char* posNo : {"001", "002", "003"}) {
            TokfOrderSelectionItem& entry = Selection.Add();
            entry.OrderNo = Order.No;
            entry.PosNo = QString::fromLatin1(posNo);
            entry.SetOrderPath(file);
        }
        // An entry whose file does not exist: it still gives a row with its order number, but no
        // position data.
        TokfOrderSelectionItem& lost = Selection.Add();
        lost.OrderNo = QStringLiteral("LOST");
        lost.PosNo = QStringLiteral("001");
        lost.SetOrderPath(Scratch.filePath(QStringLiteral("gone.kfo370")));
        Selection.Entry(1).Included = false;
        Module.SetReportObject(&Selection);
    }
    TokfOrderSelection Selection;
};

TEST_F(SelectionReportTest, EntriesLoadTheirPositionsAndWordsStayEmpty)
{
    // Entry 1 (002) is excluded, leaving 001, 003 and the lost entry.
    EXPECT_EQ(Rows(Module.frdSelPosSpec, QStringLiteral("_POS_ORDERNO")), QStringList({"R-17", "R-17", "LOST"}));
    EXPECT_EQ(Rows(Module.frdSelPosSpec, QStringLiteral("_pos_name")), QStringList({"Окно кухня", "Штульп", "<none>"}));
    // Under a selection the order-position source is empty and the order variables do not answer.
    EXPECT_EQ(Rows(Module.frdOrderPosSpec, QStringLiteral("_POS_NO")), QStringList());
    EXPECT_EQ(Value(QStringLiteral("_SEL_NO")), QStringLiteral("S-1"));
    EXPECT_EQ(Value(QStringLiteral("_ORDER_NO")), QStringLiteral("<none>"));
    // Money words come out empty under a selection.
    EXPECT_EQ(Eval(QStringLiteral("_MONEYBYWORD_RUS(1234.5)")), QString());

    Module.frdSelPosSpec.First();
    Module.frdFrameFurnCompSpec.First();
    EXPECT_FALSE(Module.frdFrameFurnCompSpec.Eof());
    EXPECT_EQ(Value(QStringLiteral("_CFCS_COMPLECTNAME")), QStringLiteral("Поворотно-откидное окно, левое"));

    // _INIT_SELMATLIST fills the same material-list source; its row count must match
    // Selection.BuildMatList.
    Eval(QStringLiteral("_INIT_SELMATLIST"));
    TokfMatList expected;
    Selection.BuildMatList(expected);
    EXPECT_EQ(Rows(Module.frdOrderMatList, QStringLiteral("_OMS_COST")).size(), expected.Count());
}

} // namespace
