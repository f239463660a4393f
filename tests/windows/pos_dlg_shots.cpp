// The position dialog as pictures for a look by eye (see support/shots.h):
// DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_windows --gtest_filter=Shots.PositionDialog
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "config/setup.h"
#include "foundation/ui/num_edit.h"
#include "model/order.h"
#include "support/modal_helper.h"
#include "support/widget_shots.h"
#include "windows/simple_pos_prop_dlg.h"

DIRAVIR_SHOT(PositionDialog)
{
    // The start config's catalogue folder is an empty temporary folder; these settings are
    // installed globally while the dialog runs.
    QTemporaryDir folder;
    TStartConfig config;
    config.CatalogDir = folder.path();
    TokfSetup settings(config);
    InstallSetup(&settings);
    TokfOrder order;
    order.AddPosition();
    // The dialog edits this separate position, which is linked to the order through its pointer.
    TokfConstruction position(&order);
    // Execute blocks in a modal loop, so the captures are queued to run once the dialog appears;
    // Escape then closes it so Execute can return.
    OnNextModal([](QWidget* dialog) {
        dialog->activateWindow();
        (void)QTest::qWaitForWindowActive(dialog);
        Shot(*dialog, QStringLiteral("pos_dlg_window"));
        dialog->findChild<QScrollBar*>(QStringLiteral("FigScroll"))->setValue(1);
        auto* width = dialog->findChild<TNumEdit*>(QStringLiteral("WidthEdit"));
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("1401"));
        // Focus moves off the width field before the second capture.
        dialog->findChild<QScrollBar*>(QStringLiteral("FigScroll"))->setFocus();
        Shot(*dialog, QStringLiteral("pos_dlg_mullion"));
        dialog->findChild<QScrollBar*>(QStringLiteral("FigScroll"))->setValue(7);
        Shot(*dialog, QStringLiteral("pos_dlg_arch"));
        for (int figure : {2, 3, 4, 5, 6}) {
            dialog->findChild<QScrollBar*>(QStringLiteral("FigScroll"))->setValue(figure);
            Shot(*dialog, QStringLiteral("pos_dlg_shape%1").arg(figure));
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    TSimplePosPropDlg dialog;
    dialog.Execute(&position);
    // The settings are uninstalled before the local object that holds them goes out of scope.
    InstallSetup(nullptr);
}
