// The fittings dialog on calculated positions of the demo catalogue, rendered for a look by eye:
// set DIRAVIR_SHOTS_DIR to a folder.
#include <QApplication>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "config/setup.h"
#include "data_catalog/demo_engine_fixture.h"
#include "engine/ui/catalog_combo.h"
#include "engine/ui/set_furn_dlg.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/position_proposal.h"
#include "support/modal_helper.h"
#include "windows/shots.h"

namespace {

// Fixture on TDemoEngineTest that builds its own setup and order for the fittings dialog. Every
// test is skipped unless DIRAVIR_SHOTS_DIR names a folder.
class FittingsShots : public TDemoEngineTest
{
protected:
    void SetUp() override
    {
        // The skip comes before anything is installed. TearDown still runs after a skip, and it
        // only resets the installed setup.
        if (ShotsDir().isEmpty())
            GTEST_SKIP() << "DIRAVIR_SHOTS_DIR not set";
        // The setup reads its catalogue from the fresh temporary Folder. It is installed globally,
        // so it is kept in the Settings member for the whole test and uninstalled in TearDown.
        TStartConfig config;
        config.CatalogDir = Folder.path();
        Settings = std::make_unique<TokfSetup>(config);
        Settings->UserDefineHeight = true;
        Settings->DefProfWidth = 70;
        Settings->DefProfThickness = 68;
        InstallSetup(Settings.get());
        SetPricingContext({1, 20, &Rates()});
        // These order-level defaults are copied into each position by Position().
        Order.ProfSys = QStringLiteral("K9");
        Order.FurnSys = QStringLiteral("100");
        Order.FurnColor = QStringLiteral("SR");
        Order.Handle = QStringLiteral("H100-OK");
        Order.FalzType = 101;
        Order.DornType = 203;
        Order.StulpType = 301;
        Order.OpenType = 401;
        Order.Material = 1;
    }
    void TearDown() override { InstallSetup(nullptr); }

    // Appends a position to Order and names and numbers it from its index. PositionCount() - 1 is
    // the index of the position just added, so the first one is 0. The systems and types are
    // copied from the order, and the outline is built from the proposed shape with the order's
    // DornType.
    TokfConstruction& Position(int figure, int objectType, TPositionSizes sizes)
    {
        TokfConstruction& p = Order.AddPosition();
        p.PosNo = ProposedPosNo(Order.PositionCount() - 1);
        p.Name = ProposedPositionName(objectType, figure);
        p.Number = 1;
        p.ObjectType = static_cast<std::uint8_t>(objectType);
        p.Arrangement = ArrangementOfFigure(figure);
        p.ProfSys = Order.ProfSys;
        p.FurnSys = Order.FurnSys;
        p.Color = Order.FurnColor;
        p.FalzType = Order.FalzType;
        p.StulpType = Order.StulpType;
        p.OpenType = Order.OpenType;
        p.BuildOutline(ProposeShape(figure, objectType, sizes), Order.DornType);
        return p;
    }

    // Registers the capture callback before the blocking Execute. The callback applies choose,
    // saves the main page and the TS_3 page, and accepts, which ends Execute.
    void Shoot(TokfConstruction& position, const QString& name, const std::function<void(TSetFurnDlg&)>& choose)
    {
        TSetFurnDlg dialog;
        OnNextModal([&](QWidget*) {
            dialog.activateWindow();
            (void)QTest::qWaitForWindowActive(&dialog);
            choose(dialog);
            QTest::qWait(50);
            Shot(dialog, name + QStringLiteral("_main"));
            dialog.PC->setCurrentWidget(dialog.TS_3);
            QTest::qWait(50);
            Shot(dialog, name + QStringLiteral("_spec"));
            if (!qEnvironmentVariableIsEmpty("DIRAVIR_SHOTS_ROOT"))
                QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                             ShotsDir() + QLatin1Char('/') + name + QStringLiteral("_root.png")});
            dialog.PC->setCurrentWidget(dialog.TS_1);
            dialog.accept();
        });
        dialog.Execute(&position);
    }

    // Imitates a user's pick. setCurrentIndex alone does not emit activated, so the signal is
    // emitted by hand for the dialog's handlers. processEvents lets those handlers finish before
    // the next choice. A code that is not found gives index -1, which clears the selection.
    static void Choose(TCatalogCombo* combo, const QString& code)
    {
        combo->showPopup();
        const int index = combo->findData(code);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        combo->hidePopup();
        QApplication::processEvents();
    }

    // Scratch catalogue folder, removed together with the fixture.
    QTemporaryDir Folder;
    std::unique_ptr<TokfSetup> Settings;
    // Holds the positions; Position returns references into it.
    TokfOrder Order;
};

TEST_F(FittingsShots, MullionWindowAndDoor)
{
    TokfConstruction& window = Position(1, 0, {1400.0, 1500.0, {}, {}, {}});
    Shoot(window, QStringLiteral("fittings_mullion"), [](TSetFurnDlg& d) {
        Choose(d.ComplectCombo, QStringLiteral("K100-ST-A21"));
        d.LeftFlugelRadio->click();
        Choose(d.ComplectCombo, QStringLiteral("K100-ST-P12"));
        Choose(d.LatchCombo, QStringLiteral("SP100-2"));
        d.RightFlugelRadio->click();
    });
    TokfConstruction& door = Position(0, 1, {});
    Shoot(door, QStringLiteral("fittings_door"), [](TSetFurnDlg& d) {
        Choose(d.ComplectCombo, QStringLiteral("D100-L"));
        Choose(d.HandleCombo, QStringLiteral("HD100-33"));
        Choose(d.HingeCombo, QStringLiteral("DH100-3"));
        Choose(d.LockCombo, QStringLiteral("L100-43"));
        Choose(d.CylinderCombo, QStringLiteral("C100-KK"));
        Choose(d.DriveCombo, QStringLiteral("S100-EN"));
    });
}

} // namespace
