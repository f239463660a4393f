// The catalogue dialogs on the demo catalogue as pictures for a look by eye (see
// support/shots.h): DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_engine_ui
#include <QMainWindow>
#include <QTreeWidget>

#include "catalog/ui/catalog_dlg.h"
#include "catalog/ui/db_lookup2_dlg.h"
#include "demo_catalog_fixture.h"
#include "engine/ui/change_furn_dlg.h"
#include "engine/ui/select_article_dlg.h"
#include "engine/ui/select_complect_dlg.h"
#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "support/modal_helper.h"
#include "support/shots.h"

namespace {

// Saves the next modal dialog as `name` once it is up, then lets `close` end it.
void ShootNext(const QString& name, std::function<void(QWidget*)> close)
{
    // The callback is registered before the dialog's Execute call, which blocks in its modal loop;
    // it receives the dialog once it is up.
    OnNextModal([name, close](QWidget* w) {
        // Pending events are processed first so layout and painting are finished before the grab.
        QApplication::processEvents();
        SaveShot(w->grab().toImage(), name);
        // Without closing, the modal loop and therefore the test would never return.
        close(w);
    });
}

} // namespace

DIRAVIR_SHOT_F(DemoCatalogTest, CatalogueDialogs)
{
    const auto reject = [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); };

    TTable& arts = Dm->T_FrnArt;
    // The articles are narrowed to one ID so the lookup shows alternatives. If fewer than two rows
    // match, the filter is dropped and the whole table is shown.
    arts.SetFilter(QStringLiteral("ID = 'E.DOV'"));
    arts.SetFiltered(true);
    if (arts.RecordCount() < 2) {
        arts.SetFiltered(false);
        arts.SetFilter(QString());
    }
    // Puts the table on its first row so the grid opens with a current row.
    arts.First();
    ShootNext(QStringLiteral("lookup2"), reject);
    TDBLookup2Dlg lookup;
    lookup.Execute(arts, QStringLiteral("CatalogID"),
                   QStringLiteral("В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент."),
                   QStringLiteral("Список артикулов"), {}, {},
                   {QStringLiteral("CatalogID"), QStringLiteral("CatalogNameLookup")});
    // The shared table is unfiltered again for the dialogs and tests that follow.
    arts.SetFiltered(false);
    arts.SetFilter(QString());

    ShootNext(QStringLiteral("select_complect"), reject);
    TSelectComplectDlg complects;
    complects.Execute(Dm->T_FrnComp, QStringLiteral("ID"), QString(), 0, 0, {}, {QStringLiteral("Name")});
    // The same dialog object runs again, opened and positioned on code 43, with a caption and two
    // columns.
    ShootNext(QStringLiteral("select_complect_cylinder"), reject);
    complects.Execute(Dm->T_FrnComp, QStringLiteral("ID"), QStringLiteral("Список комплектов"), 43, 43, {},
                      {QStringLiteral("ID"), QStringLiteral("Name")});

    ShootNext(QStringLiteral("select_article"), reject);
    TSelectArticleDlg articles;
    articles.Execute(Dm->T_Catalog, QStringLiteral("ID"), QString(), 0, 203, {}, QStringLiteral("zv-102"),
                     QStringLiteral("ID"), {QStringLiteral("ID"), QStringLiteral("Name")});

    ShootNext(QStringLiteral("change_furn"), reject);
    TChangeFurnDlg line;
    line.Execute(QStringLiteral("ZV-10115"), 2, QStringLiteral("по месту"), 450, 1);

    // The catalogue dialog takes a parent window, so a shown 1280 x 900 frame gives it a fixed
    // place and size for the picture.
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    frame.setGeometry(0, 0, 1280, 900);
    frame.show();
    ShootNext(QStringLiteral("catalog"), reject);
    TCatalogDlg::Run(*Dm, &frame);
}
