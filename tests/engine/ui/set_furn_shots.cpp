// The fittings dialog on calculated positions of the demo catalogue as pictures for a look by eye
// (see support/shots.h): DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_engine_ui
#include <QApplication>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "engine/ui/fittings_fixture.h"
#include "engine/ui/set_furn_dlg.h"
#include "support/modal_helper.h"
#include "support/widget_shots.h"

namespace {

// Adds to TFittingsFixture a Shoot step that opens the fittings dialog on one position, applies a
// set of choices and saves pictures of it.
class FittingsShots : public TFittingsFixture
{
protected:
    // The capture work is registered with OnNextModal before Execute is called, because Execute
    // does not return until the dialog is closed; the callback's accept() is what ends it. Each
    // call writes name_main and name_spec pictures, plus name_root when asked.
    void Shoot(TokfConstruction& position, const QString& name, const std::function<void(TSetFurnDlg&)>& choose)
    {
        TSetFurnDlg dialog;
        OnNextModal([&](QWidget*) {
            // The window is activated first so the choices act on the active window; the result of
            // the wait is ignored, so the pictures are still taken if activation times out.
            dialog.activateWindow();
            (void)QTest::qWaitForWindowActive(&dialog);
            choose(dialog);
            // The short wait lets the dialog repaint after the last choice before it is captured.
            QTest::qWait(50);
            Shot(dialog, name + QStringLiteral("_main"));
            // The second picture shows the TS_3 page, saved with the _spec suffix.
            dialog.PC->setCurrentWidget(dialog.TS_3);
            QTest::qWait(50);
            Shot(dialog, name + QStringLiteral("_spec"));
            // The whole screen is captured only when DIRAVIR_SHOTS_ROOT is set and non-empty. The
            // external import command writes it next to the other pictures, and its exit code is
            // not checked.
            if (!qEnvironmentVariableIsEmpty("DIRAVIR_SHOTS_ROOT"))
                QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                             ShotsDir() + QLatin1Char('/') + name + QStringLiteral("_root.png")});
            dialog.PC->setCurrentWidget(dialog.TS_1);
            dialog.accept();
        });
        dialog.Execute(&position);
    }
};

} // namespace

DIRAVIR_SHOT_F(FittingsShots, MullionWindowAndDoor)
{
    TokfConstruction& window = Position(1, 0, {1400.0, 1500.0, {}, {}, {}});
    // The complect is chosen once before the left sash is selected and again after it, together
    // with a latch. The right sash is selected last, so the picture shows the dialog after
    // switching between sashes.
    Shoot(window, QStringLiteral("fittings_mullion"), [](TSetFurnDlg& d) {
        Choose(d.ComplectCombo, QStringLiteral("K100-ST-A21"));
        d.LeftFlugelRadio->click();
        Choose(d.ComplectCombo, QStringLiteral("K100-ST-P12"));
        Choose(d.LatchCombo, QStringLiteral("SP100-2"));
        d.RightFlugelRadio->click();
    });
    // The door is built from empty sizes.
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
