/*
 * Follows the fittings calculation out to the user. With TLookupArticleChooser installed as the
 * engine's article chooser, SetFittings opens a TDBLookup2Dlg, and the row picked there becomes
 * the sash's complect item. The test imports its own catalogue into a temporary folder and sets
 * its own pricing context. At the end it restores the previous context and clears the chooser and
 * the calculator.
 */
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "catalog/ui/db_lookup2_dlg.h"
#include "engine/fittings_engine.h"
#include "engine/ui/lookup_article_chooser.h"
#include "model/construction.h"
#include "model/currency_list.h"
#include "model/order.h"
#include "model/pricing.h"
#include "platform/db/ui/data_grid.h"
#include "support/modal_helper.h"

namespace {

// A complect one of whose elements has two fitting articles: the calculation asks the user, and
// the row chosen is the one in the sash's specification.
TEST(LookupChooser, TheArticleChosenInTheListIsTheOneInTheSpecification)
{
    QTemporaryDir dir;
    // This catalogue comes from the test data folder, not from the demo catalogue used by the
    // other UI tests.
    ImportCatalog(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/engine_catalog"), dir.filePath(QStringLiteral("cat")));
    TDM dm;
    dm.ConnectCatalog(dir.filePath(QStringLiteral("cat")));
    dm.OpenCatalogTables();
    // The engine is registered before SetFittings, which relies on it for the calculation.
    Engine::RegisterFittingsEngine();
    TLookupArticleChooser chooser;
    Engine::SetArticleChooser(&chooser);
    TokfCurrencyList rates;
    // The previous context is kept so it can be restored at the end for later tests.
    const TPricingContext previous = PricingContext();
    TakeSnapshot(rates);
    SetPricingContext({1, 0, &rates});

    TokfOrder order;
    TokfConstruction pos(&order);
    pos.Arrangement = arSingle;
    pos.BuildOutline(TOutlineShape{1000, 1400, 0, 0, 0, 0, 0}, 201);
    TFittingsChoice choice;
    choice.FurnSys = QStringLiteral("100");
    choice.ProfSys = QStringLiteral("K1");
    choice.FalzType = 101;
    choice.StulpType = 301;
    choice.OpenType = 401;
    choice.ProfWidth = 68;
    choice.ProfThickness = 70;
    choice.First.DornType = 201;
    choice.First.MainComplect = QStringLiteral("CHOICE");

    QStringList shown;
    // Row 1 is chosen first, so the result cannot come from the row that is current by default;
    // the same position is recalculated in each round.
    for (int row : {1, 0}) {
        // shown is captured by reference because the dialog fills it and the test reads it after
        // SetFittings returns.
        OnNextModal([row, &shown](QWidget* w) {
            auto* d = qobject_cast<TDBLookup2Dlg*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Список артикулов"));
            EXPECT_EQ(d->Memo->text(),
                      QStringLiteral("В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент."));
            QAbstractItemModel* m = d->Grid->model();
            // Cleared so the list holds only this round's rows.
            shown.clear();
            for (int r = 0; r < m->rowCount(); ++r)
                shown << m->index(r, 0).data().toString() + QLatin1Char(' ') + m->index(r, 1).data().toString();
            d->Grid->setCurrentIndex(m->index(row, 0));
            d->OKBut->click();
        });
        pos.SetFittings(choice);
        // Both rounds list the same two rows in the same order, so row 1 is ART-T2 and row 0 is
        // ART-T1.
        EXPECT_EQ(shown, QStringList({"ART-T1 Артикул ART-T1", "ART-T2 Артикул ART-T2"}));
        ASSERT_TRUE(pos.Flugel1.Complect);
        // The complect holds exactly one item, the chosen article.
        ASSERT_EQ(pos.Flugel1.Complect->ItemCount(), 1);
        EXPECT_EQ(pos.Flugel1.Complect->Item(0).ID, row == 1 ? QStringLiteral("ART-T2") : QStringLiteral("ART-T1"));
    }
    // The chooser filtered T_FrnArt and disabled its controls while asking; both must be undone
    // afterwards.
    EXPECT_FALSE(dm.T_FrnArt.Filtered());
    EXPECT_FALSE(dm.T_FrnArt.ControlsDisabled());

    SetPricingContext(previous);
    // The chooser and engine are reset so later tests do not reach this local chooser after it is
    // destroyed.
    Engine::SetArticleChooser(nullptr);
    RegisterFittingsCalculator(nullptr);
}

} // namespace
