// The order window, its header dialog and the recalculation's progress as pictures for a look by
// eye (see support/shots.h): DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_windows
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>

#include "foundation/ui/progress_window.h"
#include "windows/order_prop_dlg.h"
#include "windows/order_window_fixture.h"
#include "windows/position_list_model.h"
#include "support/widget_shots.h"

namespace {

DIRAVIR_SHOT_F(OrderWindowTest, OrderWindowHeaderAndRecalculation)
{
    TOrderForm* form = NewWindow();
    TokfOrder& order = form->Order();
    order.No = QStringLiteral("2026-117");
    order.Customer = QStringLiteral("ООО «Стройкомплект»");
    order.Object = QStringLiteral("Жилой дом, ул. Садовая, 14");
    order.Address = QStringLiteral("г. Самара, ул. Садовая, 14");
    order.Notes = QStringList{QStringLiteral("Монтаж в декабре"), QStringLiteral("Цвет фурнитуры согласовать")};
    for (int i = 0; i < 8; ++i)
        form->NewPosItemClick();
    form->Order().Position(2).Included = false;
    form->ListView()->setCurrentIndex(form->ListModel()->index(3, 1));
    form->PropertyItemClick(); // scripted: refreshes the status bar
    Shot(*Frame, QStringLiteral("order_window"));

    TOrderPropDlg dialog;
    dialog.Open(order);
    for (int tab = 0; tab < dialog.Tabs->count(); ++tab) {
        dialog.Tabs->setCurrentIndex(tab);
        Shot(dialog, QStringLiteral("order_header_%1").arg(tab + 1));
    }

    TProgressWindow progress(QStringLiteral("Пересчет заказа..."), 1000);
    QTest::qWait(60); // past the window's repaint interval
    progress.Step(420);
    Shot(progress, QStringLiteral("order_recalculation"));
}

} // namespace
