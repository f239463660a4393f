/*
 * Reads each ref-*.json order from the data orders directory, rebuilds every position as a
 * construction with its outline and fittings choice, and compares the item lines of each
 * calculated sash with the matching .expected.json file. The demo engine fixture provides the
 * imported catalogue, the registered engine and the rouble pricing context, set up once for the
 * suite. ReferenceOrders supplies the input file names as test parameters, and each test derives
 * its expected file from its own name. Both sides are turned into sorted strings by the same Line
 * formatter, so the order of items never affects the result.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "foundation/error.h"
#include "model/construction.h"
#include "model/currency_list.h"
#include "model/order.h"
#include "model/pricing.h"
#include "data_catalog/demo_engine_fixture.h"

using namespace Engine;

// The reference positions of data/orders, calculated by the model and the engine on the demo
// catalogue, must give the lists that were worked out by hand beside them.
namespace {

// A file that cannot be opened gives an empty object. A missing expected file therefore yields an
// empty Positions array, and the size assertion fails instead of an exception being thrown.
QJsonObject ReadJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A value that is not an array gives an empty list.
QStringList Strings(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& s : v.toArray())
        list << s.toString();
    return list;
}

// Keys missing from the sash object fall back to Qt's defaults: empty strings, false and 0.
TComplectChoice Choice(const QJsonObject& s)
{
    TComplectChoice c;
    c.MainComplect = s.value(QStringLiteral("MainComplect")).toString();
    c.HingeComplect = s.value(QStringLiteral("HingeComplect")).toString();
    c.HandleComplect = s.value(QStringLiteral("HandleComplect")).toString();
    c.LockComplect = s.value(QStringLiteral("LockComplect")).toString();
    c.CylinderComplect = s.value(QStringLiteral("CylinderComplect")).toString();
    c.CloserComplect = s.value(QStringLiteral("CloserComplect")).toString();
    c.LatchComplect = s.value(QStringLiteral("LatchComplect")).toString();
    c.UserHeightSet = s.value(QStringLiteral("UserHeightSet")).toBool();
    c.UserHandleHeight = s.value(QStringLiteral("UserHandleHeight")).toInt();
    c.DornType = s.value(QStringLiteral("DornType")).toInt();
    c.Properties = Strings(s.value(QStringLiteral("Properties")));
    c.ExtraComplects = Strings(s.value(QStringLiteral("ExtraComplects")));
    return c;
}

// Lengths are printed with one decimal, so 1234.56 becomes "L1234.6". Example: "A", 2, 1234.56, 3,
// "M", "c" gives "A x2 L1234.6 s3 M 'c'". Parent and comment are substituted in one multi-argument
// call, so a percent sign inside the parent is not read as a placeholder.
QString Line(const QString& id, int count, double length, int side, const QString& parent, const QString& comment)
{
    return QStringLiteral("%1 x%2 L%3 s%4 %5 '%6'").arg(id).arg(count).arg(length, 0, 'f', 1).arg(side).arg(parent, comment);
}

// A sash without a complect gives an empty list. Sorting removes the dependence on item order.
QStringList Lines(const TokfFlugel& f)
{
    QStringList lines;
    if (f.Complect)
        for (int i = 0; i < f.Complect->ItemCount(); ++i) {
            const TokfFurnItem& it = f.Complect->Item(i);
            lines << Line(it.ID, it.Count, it.Length, it.SideNo, it.ParentComplect, it.Comment);
        }
    lines.sort();
    return lines;
}

// Builds the same strings from the Items array of an expected sash, so both sides of the
// comparison share one format.
QStringList Expected(const QJsonObject& sash)
{
    QStringList lines;
    for (const QJsonValue& v : sash.value(QStringLiteral("Items")).toArray()) {
        const QJsonObject it = v.toObject();
        lines << Line(it.value(QStringLiteral("ID")).toString(), it.value(QStringLiteral("Count")).toInt(),
                      it.value(QStringLiteral("Length")).toDouble(), it.value(QStringLiteral("SideNo")).toInt(),
                      it.value(QStringLiteral("ParentComplect")).toString(), it.value(QStringLiteral("Comment")).toString());
    }
    lines.sort();
    return lines;
}

// Combines the demo engine suite setup with a string parameter that holds an input file name.
class ReferencePositions : public TDemoEngineTest, public ::testing::WithParamInterface<QString>
{
};

// This runs when the suite is instantiated, before SetUpTestSuite. Expected files also match
// ref-*.json, so they are removed here. Otherwise they would run as inputs themselves.
QStringList ReferenceOrders()
{
    QStringList names = QDir(QStringLiteral(DIRAVIR_DATA_DIR "/orders"))
                            .entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name);
    names.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".expected.json")); });
    return names;
}

} // namespace

TEST_P(ReferencePositions, GiveTheirWorkedOutLists)
{
    const QString dir = QStringLiteral(DIRAVIR_DATA_DIR "/orders/");
    const QJsonObject input = ReadJson(dir + GetParam());
    // QString::replace changes every occurrence, so "ref-01.json" becomes "ref-01.expected.json".
    const QJsonArray expected =
        ReadJson(dir + QString(GetParam()).replace(QStringLiteral(".json"), QStringLiteral(".expected.json")))
            .value(QStringLiteral("Positions")).toArray();
    const QJsonArray positions = input.value(QStringLiteral("Positions")).toArray();
    ASSERT_FALSE(positions.isEmpty());
    // Each input position needs exactly one expected entry at the same index.
    ASSERT_EQ(positions.size(), expected.size());

    TokfOrder order;
    order.InnerProfColor = input.value(QStringLiteral("InnerProfColor")).toString();
    order.OuterProfColor = input.value(QStringLiteral("OuterProfColor")).toString();
    for (qsizetype p = 0; p < positions.size(); ++p) {
        const QJsonObject pos = positions.at(p).toObject();
        const QJsonObject fit = pos.value(QStringLiteral("Fittings")).toObject();
        const QJsonArray sashes = fit.value(QStringLiteral("Sashes")).toArray();
        // The construction is tied to the local order but created on the stack for each position,
        // not added through AddPosition.
        TokfConstruction c(&order);
        // Number defaults to 1 when the position omits it.
        c.Number = pos.value(QStringLiteral("Number")).toInt(1);
        c.ObjectType = static_cast<std::uint8_t>(pos.value(QStringLiteral("ObjectType")).toInt());
        const int figure = pos.value(QStringLiteral("Figure")).toInt();
        // Figure 1 gives a right main sash, 2 gives a left main sash, and any other value gives a
        // single sash. The same figure also goes into the outline shape.
        c.Arrangement = figure == 1 ? arRightMain : figure == 2 ? arLeftMain : arSingle;
        // The single R value fills both radius fields of the shape.
        const float r = static_cast<float>(pos.value(QStringLiteral("R")).toDouble());
        c.BuildOutline(TOutlineShape{pos.value(QStringLiteral("B")).toInt(), pos.value(QStringLiteral("H")).toInt(),
                                     static_cast<std::uint8_t>(figure), pos.value(QStringLiteral("X")).toInt(),
                                     pos.value(QStringLiteral("Y")).toInt(), r, r},
                       input.value(QStringLiteral("DornType")).toInt());
        TFittingsChoice choice;
        choice.FurnSys = fit.value(QStringLiteral("FurnSys")).toString();
        choice.ProfSys = fit.value(QStringLiteral("ProfSys")).toString();
        choice.Color = fit.value(QStringLiteral("Color")).toString();
        choice.FalzType = fit.value(QStringLiteral("FalzType")).toInt();
        choice.StulpType = fit.value(QStringLiteral("StulpType")).toInt();
        choice.OpenType = fit.value(QStringLiteral("OpenType")).toInt();
        choice.ProfWidth = static_cast<float>(fit.value(QStringLiteral("ProfWidth")).toDouble());
        choice.ProfThickness = static_cast<float>(fit.value(QStringLiteral("ProfThickness")).toDouble());
        choice.First = Choice(sashes.at(0).toObject());
        // A second choice is built only when the input lists more than one sash.
        if (sashes.size() > 1)
            choice.Second = Choice(sashes.at(1).toObject());
        // A calculation failure is reported with its 1-based position number. FAIL returns from
        // the test, so later positions go unchecked.
        try {
            c.SetFittings(choice);
        } catch (const std::exception& e) {
            FAIL() << "position " << p + 1 << ": " << ErrorText(e).toStdString();
        }
        const QJsonArray exp = expected.at(p).toObject().value(QStringLiteral("Sashes")).toArray();
        EXPECT_EQ(Lines(c.Flugel1), Expected(exp.at(0).toObject())) << "left sash";
        // The second sash is compared only when the expected entry lists two sashes.
        if (exp.size() > 1) {
            EXPECT_EQ(Lines(c.Flugel2), Expected(exp.at(1).toObject())) << "right sash";
        }
        // Every calculated position must have a positive price in the fixture's pricing context.
        EXPECT_GT(c.Price.ToDouble(), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoCatalog, ReferencePositions, ::testing::ValuesIn(ReferenceOrders()),
                         [](const ::testing::TestParamInfo<QString>& param) {
                             // Test names may only use letters, digits and underscores, so
                             // "ref-01.json" becomes "ref_01".
                             return QString(param.param).remove(QStringLiteral(".json")).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });
