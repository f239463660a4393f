// The registry and selection windows as pictures for a look by eye (see support/shots.h):
// DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_windows --gtest_filter=Shots.RegistryAndASelectionOfTwoOrders
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "engine/fittings_engine.h"
#include "model/fittings_calculator.h"
#include "model/selection.h"
#include "windows/registry_grid_model.h"
#include "windows/registry_window_fixture.h"
#include "support/widget_shots.h"

// Saves and registers four orders with differing customers, objects and position counts. It then
// pictures the registry window on both tabs and a new selection window, plain and maximized.
DIRAVIR_SHOT_F(TRegistryWindowFixture, RegistryAndASelectionOfTwoOrders)
{
    Engine::RegisterFittingsEngine();
    const struct
    {
        const char* No;
        const char* Customer;
        const char* Object;
        int Positions;
    } orders[] = {{"2026-101", "Иванов Пётр Сергеевич", "Дача, Озёрная 7", 3},
                  {"2026-102", "ООО «СтройДом»", "Школа № 12, корпус Б", 5},
                  {"2026-103", "Сидорова Анна", "Квартира, Ленина 40-15", 2},
                  {"2026-104", "Петров И. И.", "Гараж", 1}};
    QStringList paths;
    for (const auto& o : orders) {
        TOrderHeader header{QString::fromUtf8(o.No), QString::fromUtf8(o.Customer), QString::fromUtf8(o.Object)};
        header.Positions = o.Positions;
        paths << SaveOrder(InOrders(header.No + QStringLiteral(".kfo370")), header);
    }
    // All four files must be registered; a lower count means an order was refused and the pictures
    // would show fewer rows.
    ASSERT_EQ(RegisterOrderFiles(Registry(), paths), 4);

    TOrderListForm* registry = OpenRegistry();
    ASSERT_NE(registry, nullptr);
    // The first two orders are marked so the picture shows marked rows; the selection header below
    // names the same two customers.
    registry->GridModel()->SetMarked(0, true);
    registry->GridModel()->SetMarked(1, true);
    QApplication::processEvents();
    Shot(*Frame, QStringLiteral("registry"));
    // Tab 1 is pictured as the details tab. The index is set back to 0 before the selection opens.
    registry->Tabs()->setCurrentIndex(1);
    Shot(*Frame, QStringLiteral("registry_details"));
    registry->Tabs()->setCurrentIndex(0);

    // The new selection's header dialog fills in a number and a name and confirms. Without this
    // answer, the factory's header dialog returns false.
    Factory.HeaderAnswer = [](TokfOrderSelection& s) {
        s.No = QStringLiteral("В-49");
        s.Name = QStringLiteral("Неделя 49: Иванов и СтройДом");
        return true;
    };
    Frame->NewSelection();
    // Processing events twice lets work queued during the first round finish as well before the
    // picture is taken.
    QApplication::processEvents();
    QApplication::processEvents();
    Shot(*Frame, QStringLiteral("selection"));
    Frame->ChildArea()->currentSubWindow()->showMaximized();
    Shot(*Frame, QStringLiteral("selection_maximized"));
    // Clears the fittings calculator so that later tests do not see it.
    RegisterFittingsCalculator(nullptr);
}
