// The frame, the start-up windows and the settings dialogs as pictures for a look by eye (see
// support/shots.h): DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_windows
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "config/ui/config_list_dlg.h"
#include "config/ui/currency_dlg.h"
#include "config/ui/firm_info_dlg.h"
#include "config/ui/options_dlg.h"
#include "config/ui/price_group_dlg.h"
#include "config/ui/splash_form.h"
#include "foundation/ui/btn_dlg2.h"
#include "foundation/ui/qt_messages.h"
#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "windows/about_dlg.h"
#include "windows/main_form.h"
#include "support/widget_shots.h"
#include "windows/test_child.h"

// For each of two sizes, shoots the empty frame, then one with a new order and filled status
// panels, and then one with the registry child maximized.
DIRAVIR_SHOT(FrameAndStartUpWindows)
{
    TTestFactory factory;
    for (QSize size : {QSize(640, 480), QSize(1920, 1080)}) {
        TFrameSettings settings;
        settings.ConfigName = QStringLiteral("Демо");
        TMainForm form(settings);
        form.SetChildFactory(&factory);
        form.resize(size);
        form.show();
        // Lets pending layout and paint events run so the shot shows the final state.
        QApplication::processEvents();
        const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        Shot(form, QStringLiteral("main_empty") + suffix);
        form.NewOrder();
        form.SetStatusPanel(0, QStringLiteral("Позиция 1 из 3"));
        form.SetStatusPanel(1, QStringLiteral("Сумма: 12 345,67"));
        form.SetStatusPanel(2, QStringLiteral("НДС: 2 057,61"));
        form.SetStatusPanel(3, QStringLiteral("RUB"));
        QApplication::processEvents();
        Shot(form, QStringLiteral("main_order") + suffix);
        // Opens the registry child by the same deferred message the frame handles.
        form.HandleDeferred(WM_OPENREGISTRY);
        form.ChildArea()->currentSubWindow()->showMaximized();
        QApplication::processEvents();
        Shot(form, QStringLiteral("main_registry") + suffix);
        // Closes the children before the form leaves scope at the end of the iteration.
        form.CloseAllItemClick();
        QApplication::processEvents();
    }

    TConfigListDlg chooser;
    chooser.SetConfigs({QStringLiteral("Демо"), QStringLiteral("Цех на Заводской")}, QStringLiteral("демо"));
    Shot(chooser, QStringLiteral("chooser"));

    TSplashForm splash;
    splash.SetStatus(QStringLiteral("Загрузка системы..."));
    splash.SetProgress(40);
    Shot(splash, QStringLiteral("splash"));

    TAboutDlg about;
    Shot(about, QStringLiteral("about"));
    TPresentationRotoDlg presentation;
    Shot(presentation, QStringLiteral("presentation"));

    TBtnDlg2 question(QStringLiteral("Заказ \"Заказ 17\" был изменен. Сохранить изменения перед закрытием окна?"),
                      QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Заказ"));
    Shot(question, QStringLiteral("btndlg2"));

    QMessageBox error(QMessageBox::Critical, QStringLiteral("Error"),
                      DisplayText(QStringLiteral("В системе не установлены пути доступа к базам данных!\r\n"
                                                 "Инсталлируйте заново программу!")),
                      QMessageBox::Ok);
    Shot(error, QStringLiteral("box_error"));
    QMessageBox confirm(QMessageBox::Question, QStringLiteral("Confirm"),
                        QStringLiteral("Создать выборку на основании выделенных заказов?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
    Shot(confirm, QStringLiteral("box_confirm"));
}

DIRAVIR_SHOT(SettingsDialogs)
{
    // The settings dialogs need a live catalogue, so the test catalogue is imported into a
    // temporary folder and its tables opened. dm is declared before the dialogs bound to its
    // tables, so it is destroyed after them.
    QTemporaryDir dir;
    ImportCatalog(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min"), dir.filePath(QStringLiteral("cat")));
    TDM dm;
    dm.ConnectCatalog(dir.filePath(QStringLiteral("cat")));
    dm.OpenCatalogTables();

    TOptionsDlg options;
    // Empty values show the dialog in its default state.
    options.SetValues({});
    Shot(options, QStringLiteral("options"));

    TFirmInfoDlg firm;
    TFirmDetails details;
    details.Name = QStringLiteral("ООО «Оконная мастерская»");
    details.Address = QStringLiteral("г. Новоград, ул. Заводская, д. 12");
    details.ZipCode = QStringLiteral("017");
    details.Phone1 = QStringLiteral("123-45-67");
    details.Director = QStringLiteral("Петров П. П.");
    firm.SetDetails(details);
    Shot(firm, QStringLiteral("firm_info"));

    // Bound to the open currency table, so the shot shows rows from the test catalogue.
    TCurrencyDlg currency(dm.T_Currency);
    currency.setWindowTitle(QStringLiteral("Курсы валют на 11.12.2026"));
    Shot(currency, QStringLiteral("currency"));

    TPriceGroupDlg groups(dm.T_PriceGrp);
    Shot(groups, QStringLiteral("price_groups"));
}
