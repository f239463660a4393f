/*
 * Calculates the reference orders through the order JSON reader and BuildPosition. For every sash
 * it checks the item lines, the price and list price of every material-list line, and each
 * position's total. A counting chooser records any article question, and the test expects none.
 * The suite imports the demo catalogue once. Each test registers the engine, chooser, debug source
 * and pricing context, and restores them at its end. Finally it checks that no catalogue table was
 * left filtered.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "foundation/error.h"
#include "model/construction.h"
#include "model/currency_list.h"
#include "model/order.h"
#include "model/order_json.h"
#include "model/pricing.h"
#include "qt_print.h"

using namespace Engine;

// The reference positions shipped with the demo catalogue, calculated through the model and the
// engine, against the lists and prices worked out by hand beside them (data/orders/README.md).
namespace {

// Unlike a silent empty result, a missing file throws TError, which ends the test.
QJsonObject ReadJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("cannot read ") + path);
    return QJsonDocument::fromJson(f.readAll()).object();
}

QString Line(const QString& id, int count, double length, int side, const QString& parent, const QString& comment)
{
    // Length uses QString::arg's default general format, so a whole length prints without
    // decimals, e.g. "L1000".
    return QStringLiteral("%1 x%2 L%3 s%4 %5 '%6'").arg(id).arg(count).arg(length).arg(side).arg(parent, comment);
}

// Counts every question and accepts the table's current row. The test requires the count to stay
// 0.
class FirstRowCounter final : public TArticleChooser
{
public:
    int Questions = 0;
    bool Choose(TTable&, const QString&, const QStringList&, const QString&, const QString&) override
    {
        ++Questions;
        return true;
    }
};

class DemoReferenceTest : public ::testing::TestWithParam<QString>
{
protected:
    // The catalogue goes into a "cat" subfolder of the temporary directory. Teardown deletes Dm
    // before Dir, so the store outlives the module that opened it.
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ImportCatalog(QStringLiteral(DIRAVIR_DATA_DIR "/catalog"), Dir->filePath(QStringLiteral("cat")));
        Dm = new TDM;
        Dm->ConnectCatalog(Dir->filePath(QStringLiteral("cat")));
        Dm->OpenCatalogTables();
    }
    static void TearDownTestSuite()
    {
        delete Dm;
        delete Dir;
    }
    static inline QTemporaryDir* Dir = nullptr;
    static inline TDM* Dm = nullptr;
};

TEST_P(DemoReferenceTest, ListsMatchTheWorkedOutOnes)
{
    RegisterFittingsEngine();
    FirstRowCounter chooser;
    SetArticleChooser(&chooser);
    SetDebugModeSource([] { return false; });
    TokfCurrencyList rates;
    TakeSnapshot(rates);
    // The previous pricing context is saved so the end of the test can restore it.
    const TPricingContext previous = PricingContext();

    const QString dir = QStringLiteral(DIRAVIR_DATA_DIR "/orders/");
    const QJsonObject expected = ReadJson(dir + GetParam() + QStringLiteral(".expected.json"));
    QFile file(dir + GetParam() + QStringLiteral(".json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TOrderInput input = ReadOrderInput(file.readAll(), {});
    TokfOrder order;
    ApplyOrderHeader(order, input, {});
    SetPricingContext({order.Currency, 0, &rates});
    const QJsonObject unitPrices = expected[QStringLiteral("UnitPrices")].toObject();
    const QJsonArray wanted = expected[QStringLiteral("Positions")].toArray();
    // The order must have as many positions as the expected file.
    ASSERT_EQ(input.Positions.size(), static_cast<size_t>(wanted.size()));
    for (qsizetype p = 0; p < wanted.size(); ++p) {
        TokfConstruction& c = order.AddPosition();
        // A build failure is recorded and that position is skipped, so the remaining positions are
        // still checked.
        try {
            BuildPosition(c, input.Positions[static_cast<size_t>(p)]);
        } catch (const TError& e) {
            ADD_FAILURE() << GetParam().toStdString() << ": " << e.Message().toStdString();
            continue;
        }

        const QJsonArray wantSashes = wanted[p].toObject()[QStringLiteral("Sashes")].toArray();
        for (qsizetype s = 0; s < wantSashes.size(); ++s) {
            QStringList want;
            for (const QJsonValue& v : wantSashes[s].toObject()[QStringLiteral("Items")].toArray()) {
                const QJsonObject i = v.toObject();
                want << Line(i[QStringLiteral("ID")].toString(), i[QStringLiteral("Count")].toInt(),
                             i[QStringLiteral("Length")].toDouble(), i[QStringLiteral("SideNo")].toInt(),
                             i[QStringLiteral("ParentComplect")].toString(), i[QStringLiteral("Comment")].toString());
            }
            // Index 0 maps to the first sash and any other index to the second.
            const TokfFlugel& f = s == 0 ? c.Flugel1 : c.Flugel2;
            QStringList got;
            // The guard on Complect lets a sash without a complect produce an empty list.
            for (int i = 0; f.Complect && i < f.Complect->ItemCount(); ++i) {
                const TokfFurnItem& item = f.Complect->Item(i);
                got << Line(item.ID, item.Count, item.Length, item.SideNo, item.ParentComplect, item.Comment);
            }
            // Lines of one article may come in any order.
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << GetParam().toStdString() << " sash " << s + 1;
            // Each material-list line must carry the unit price listed under its ID in UnitPrices,
            // and its list price must equal that price.
            for (int i = 0; i < f.MatList.Count(); ++i) {
                const TokfMatListItem& line = f.MatList.Line(i);
                // An article without a worked-out price compares with -1 and fails.
                EXPECT_EQ(line.Price, TMoney::FromDouble(unitPrices[line.ID].toDouble(-1))) << line.ID.toStdString();
                EXPECT_EQ(line.ListPrice, line.Price) << line.ID.toStdString();
            }
        }
        // The position total must equal the hand-worked price.
        EXPECT_EQ(c.Price, TMoney::FromDouble(wanted[p].toObject()[QStringLiteral("Price")].toDouble()))
            << GetParam().toStdString() << " position " << p + 1;
    }
    // Zero means every article was settled by the catalogue without asking the user.
    EXPECT_EQ(chooser.Questions, 0);
    // The engine filters tables while it works. A table still filtered here means a filter was not
    // undone.
    for (TTable* t : Dm->CatalogTables())
        EXPECT_FALSE(t->Filtered()) << t->TableName().toStdString();

    SetPricingContext(previous);
    SetDebugModeSource({});
    SetArticleChooser(nullptr);
    RegisterFittingsCalculator(nullptr);
}

// Names come from the expected files. sizeof counts the terminating null, so
// sizeof(".expected.json") - 1 is 14, the suffix length. "ref-01.expected.json" therefore becomes
// "ref-01".
QStringList ReferenceOrders()
{
    QStringList names;
    const QDir dir(QStringLiteral(DIRAVIR_DATA_DIR "/orders"));
    for (const QString& f : dir.entryList({QStringLiteral("ref-*.expected.json")}, QDir::Files, QDir::Name))
        names << f.left(f.size() - int(sizeof(".expected.json")) + 1);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoReferenceTest, ::testing::ValuesIn(ReferenceOrders()),
                         [](const ::testing::TestParamInfo<QString>& p) {
                             // The name keeps only the first six characters, with hyphens turned
                             // into underscores. "ref-01" gives "ref_01", so the six-character
                             // prefixes must differ between files.
                             return p.param.left(6).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

} // namespace
