/*
 * Calculates the demo catalogue's fittings complects over size grids and collects every problem as
 * a one-line failure. The tests read the FrnComp table and build a TFittingsChoice for each
 * complect from the shared defaults in Choice. For each size they call Calculate, which builds a
 * construction on a fresh order, skips sashes the complects do not fit, runs SetFittings and
 * passes each sash's list to CheckItems. Calculate returns a count of positions that were tried,
 * and each test requires a nonzero total before reporting up to twenty failures.
 */
#include <QSet>
#include <QtMath>
#include <gtest/gtest.h>

#include "data_catalog/catalog_checks.h"
#include "data_catalog/demo_engine_fixture.h"
#include "engine/calculate_complect.h"
#include "engine/model_adapter.h"
#include "foundation/error.h"
#include "model/construction.h"
#include "model/order.h"

using namespace Engine;

// Every window and door complect of the demo catalogue calculates without a message for every
// sash the fittings dialog would offer it for (ComplectFitsSash), on a grid of sizes, into a list
// that holds together (CheckItems).
namespace {

class DemoComplectCoverage : public TDemoEngineTest
{
protected:
    // Arrangement defaults to a single sash and ObjectType to 0; the door rows set 1.
    struct TCase
    {
        TOutlineShape Shape;
        std::uint8_t Arrangement = arSingle;
        std::uint8_t ObjectType = 0;
    };

    // Calculates one position; returns false when the complects do not fit the sashes.
    bool Calculate(const TCase& c, const TFittingsChoice& choice, QStringList& failures)
    {
        // A fresh order per case keeps the calculations from sharing state.
        TokfOrder order;
        order.InnerProfColor = order.OuterProfColor = QStringLiteral("W");
        TokfConstruction pos(&order);
        pos.Arrangement = c.Arrangement;
        pos.ObjectType = c.ObjectType;
        pos.BuildOutline(c.Shape, 201);
        // A complect that does not fit returns false, so that size is left out of the calculated
        // count.
        if (!ComplectFitsSash(TFlugelSash(pos.Flugel1), choice.First.MainComplect))
            return false;
        // The second sash is checked only when the arrangement has one.
        if (c.Arrangement != arSingle && !ComplectFitsSash(TFlugelSash(pos.Flugel2), choice.Second.MainComplect))
            return false;
        // The prefix names the complects, the size, X and the first radius, so each failure line
        // shows where it came from.
        const QString where = QStringLiteral("%1/%2 %3x%4 X%5 R%6: ")
                                  .arg(choice.First.MainComplect, choice.Second.MainComplect)
                                  .arg(c.Shape.Width)
                                  .arg(c.Shape.Height)
                                  .arg(c.Shape.X)
                                  .arg(c.Shape.Radius1);
        // An exception from SetFittings becomes one failure line, with CRLF replaced by spaces.
        // The case still counts as calculated, since the complects did fit.
        try {
            pos.SetFittings(choice);
        } catch (const std::exception& e) {
            failures << where + ErrorText(e).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            return true;
        }
        CheckItems(pos.Flugel1, where + QStringLiteral("sash 1: "), failures);
        if (c.Arrangement != arSingle)
            CheckItems(pos.Flugel2, where + QStringLiteral("sash 2: "), failures);
        return true;
    }

    // What holds for every calculated list: there is one; each line is a catalogue article in a
    // positive count, comes from a complect and sits on a side of the sash; a length is never
    // longer than the sash's own outline.
    static void CheckItems(const TokfFlugel& sash, const QString& where, QStringList& failures)
    {
        // A missing or empty list is a single failure, and the item checks are skipped.
        if (!sash.Complect || sash.Complect->ItemCount() == 0) {
            failures << where + QStringLiteral("no fittings");
            return;
        }
        // The outline is the sum of the sash's side lengths. For sides of 600, 1400, 600 and 1400
        // it is 4000, so an item of length 4100 is reported.
        double outline = 0;
        for (int side = 0; side < sash.SideCount(); ++side)
            outline += sash.SideLength(side);
        for (int i = 0; i < sash.Complect->ItemCount(); ++i) {
            const TokfFurnItem& item = sash.Complect->Item(i);
            const QString line = where + item.ID + QStringLiteral(": ");
            if (!Articles().contains(item.ID))
                failures << line + QStringLiteral("not in the catalogue");
            if (item.Count <= 0)
                failures << line + QStringLiteral("count %1").arg(item.Count);
            if (item.Length < 0 || item.Length > outline)
                failures << line + QStringLiteral("length %1 of an outline of %2").arg(item.Length).arg(outline);
            // Side numbers from 0 through SideCount are accepted.
            if (item.SideNo < 0 || item.SideNo > sash.SideCount())
                failures << line + QStringLiteral("side %1 of %2").arg(item.SideNo).arg(sash.SideCount());
            if (item.ParentComplect.isEmpty())
                failures << line + QStringLiteral("from no complect");
        }
    }

    static const QSet<QString>& Articles()
    {
        // The set is built from the Catalog table once, on first use, and then shared by every
        // test in the process.
        static const QSet<QString> ids = [] {
            const TCatalogFolder demo(QStringLiteral(DIRAVIR_DATA_DIR "/catalog"));
            const TDemoCsvTable& catalog = demo.Table(QStringLiteral("Catalog"));
            QSet<QString> all;
            for (const QStringList& row : catalog.Rows)
                all.insert(catalog.Cell(row, QStringLiteral("ID")));
            return all;
        }();
        return ids;
    }

    // Only the furniture system and the first sash's main and handle complects vary. The second
    // sash gets just DornType, and callers fill in the rest.
    static TFittingsChoice Choice(const QString& system, const QString& main, const QString& handle)
    {
        TFittingsChoice f;
        f.FurnSys = system;
        f.ProfSys = QStringLiteral("K9");
        f.Color = QStringLiteral("KO");
        f.FalzType = 101;
        f.StulpType = 302;
        f.OpenType = 401;
        f.ProfWidth = 70;
        f.ProfThickness = 70;
        f.First.MainComplect = main;
        f.First.HandleComplect = handle;
        f.First.DornType = 205;
        f.First.Properties = QStringList{QStringLiteral("0=112"), QStringLiteral("0=123"), QStringLiteral("0=132"),
                                         QStringLiteral("1=142")};
        f.Second.DornType = 205;
        return f;
    }
};

} // namespace

TEST_F(DemoComplectCoverage, EveryComplectCalculatesInsideItsSideWindows)
{
    const TCatalogFolder demo(QStringLiteral(DIRAVIR_DATA_DIR "/catalog"));
    const TDemoCsvTable& comps = demo.Table(QStringLiteral("FrnComp"));
    QStringList failures;
    for (const QStringList& row : comps.Rows) {
        const QString id = comps.Cell(row, QStringLiteral("ID"));
        const int group = comps.Cell(row, QStringLiteral("Group")).toInt();
        // Only groups 10 and 11 are covered here. IDs containing -ST- are left to the mullion test
        // below.
        if ((group != 10 && group != 11) || id.contains(QLatin1String("-ST-")))
            continue;
        const QString system = comps.Cell(row, QStringLiteral("CommonGrp"));
        // The handle complect depends on the system: H200-OK for system 200, H100-OK otherwise.
        TFittingsChoice choice = Choice(system, id, system == QLatin1String("200") ? QStringLiteral("H200-OK")
                                                                                   : QStringLiteral("H100-OK"));
        TCase c;
        // Group 11 rows are calculated with ObjectType 1 and a full set of door complects.
        if (group == 11) {
            c.ObjectType = 1;
            choice.First.HandleComplect = QStringLiteral("HD100-33");
            choice.First.LockComplect = QStringLiteral("L100-42");
            choice.First.HingeComplect = QStringLiteral("DH100-3");
            choice.First.CylinderComplect = QStringLiteral("C100-KK");
            choice.First.CloserComplect = QStringLiteral("S100-EN");
            choice.First.DornType = 204;
        }
        int calculated = 0;
        // The grid has widths 300 to 2100 and heights 300 to 2500 in steps of 100, which gives 19
        // by 23 sizes.
        for (int b = 300; b <= 2100; b += 100)
            for (int h = 300; h <= 2500; h += 100) {
                if (id == QLatin1String("K100-ARC-L")) {
                    for (const double k : {0.5, 0.6, 0.8, 1.0}) {
                        const double r = b * k;
                        // The rise is the sagitta of an arc of radius r over the chord b. For b
                        // 1000 and k 0.5, r is 500 and the rise is 500. For k 1.0 it is 1000 minus
                        // 866, which rounds to 134.
                        const int rise = qRound(r - std::sqrt(r * r - b * b / 4.0));
                        // Sizes whose straight part would fall below 300 are skipped, so with a
                        // rise of 500 the height must be at least 800.
                        if (h - rise < 300)
                            continue;
                        c.Shape = TOutlineShape{b, h, 7, rise, 0, float(r), float(r)};
                        calculated += Calculate(c, choice, failures);
                    }
                } else if (id == QLatin1String("K100-TRP-L")) {
                    // X runs from 300 in steps of 200 while it stays below the height.
                    for (int x = 300; x < h; x += 200) {
                        c.Shape = TOutlineShape{b, h, 3, x, 0, 0, 0};
                        calculated += Calculate(c, choice, failures);
                    }
                } else {
                    c.Shape = TOutlineShape{b, h, 0, 0, 0, 0, 0};
                    calculated += Calculate(c, choice, failures);
                }
            }
        // Each complect must be calculated for at least one size of the grid.
        EXPECT_GT(calculated, 0) << id.toStdString() << " fits no sash of the grid";
    }
    // Only the first 20 failures are printed, to keep the report readable.
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 20).join(QLatin1Char('\n')).toStdString();
}

TEST_F(DemoComplectCoverage, MullionPairsCalculateInsideTheirSideWindows)
{
    QStringList failures;
    int calculated = 0;
    // Each pair has one active complect and three passive complects tried against it.
    const struct { std::uint8_t Figure, Arrangement; const char* Active; const char* Passives[3]; } pairs[] = {
        {2, arLeftMain, "K100-ST-A11", {"K100-ST-P22", "K100-ST-P23", "K100-ST-P24"}},
        {1, arRightMain, "K100-ST-A21", {"K100-ST-P12", "K100-ST-P13", "K100-ST-P14"}}};
    for (const auto& p : pairs)
        for (const char* passive : p.Passives)
            for (int w = 300; w <= 1100; w += 100)
                for (int h = 300; h <= 2500; h += 100) {
                    TFittingsChoice choice = Choice(QStringLiteral("100"), QLatin1String(p.Active), QStringLiteral("H100-OK"));
                    choice.Second.MainComplect = QLatin1String(passive);
                    choice.Second.LatchComplect = QStringLiteral("SP100-2");
                    // For right-main pairs the two sashes are swapped, so First holds the passive
                    // and Second the active complect.
                    if (p.Arrangement == arRightMain)
                        std::swap(choice.First, choice.Second);
                    TCase c;
                    // The total width is twice the sash width w, and w is also passed as the split
                    // positions.
                    c.Shape = TOutlineShape{2 * w, h, p.Figure, w, w, 0, 0};
                    c.Arrangement = p.Arrangement;
                    calculated += Calculate(c, choice, failures);
                }
    // There are 2 pairs by 3 passives by 9 widths by 23 heights, or 1242 cases, and more than 100
    // of them must fit and be calculated.
    EXPECT_GT(calculated, 100);
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 20).join(QLatin1Char('\n')).toStdString();
}
