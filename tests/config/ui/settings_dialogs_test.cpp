/*
 * Drives the options, firm-details, currency and price-group dialogs the way a user would, then
 * checks what their entry points return and what reached the values structs or the catalogue
 * tables. WhenShown queues a zero-delay timer before a modal Run call. The timer acts on the
 * active modal dialog once its loop is running, then presses the button of the given role, so each
 * WhenShown call must come before the Run it answers. Grid tests use TCatalogFixture's tables in
 * Dm and read posted rows with Stored. TypeInto opens a cell editor and types into it.
 * TScriptedMessages gives scripted answers to the dialogs' questions and records their texts.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "config/ui/config_list_dlg.h"
#include "config/ui/currency_dlg.h"
#include "config/ui/firm_info_dlg.h"
#include "config/ui/options_dlg.h"
#include "config/ui/price_group_dlg.h"
#include "foundation/ui/num_edit.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/navigator.h"
#include "platform/db/ui/rec_clipboard.h"
#include "support/catalog_fixture.h"
#include <QClipboard>
#include <QItemSelectionModel>

namespace {

// Runs `act` on the dialog once it is up, then closes it with the button of `role`.
template <typename D>
void WhenShown(std::function<void(D&)> act, QDialogButtonBox::ButtonRole role)
{
    // A zero-delay single shot fires only once an event loop runs, here the modal loop that the
    // following Run call starts.
    QTimer::singleShot(0, [act, role] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda ends only the lambda, not the test that queued it.
        ASSERT_NE(dlg, nullptr);
        act(*dlg);
        // The template keyword is needed because D is a dependent type. The first button of the
        // wanted role in any button box is clicked.
        for (QDialogButtonBox* box : dlg->template findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == role) {
                    b->click();
                    return;
                }
        // With no button of that role, reject still closes the dialog so that Run returns instead
        // of waiting forever.
        dlg->reject();
    });
}

TEST(OptionsDlg, OkCopiesTheChecksBackCancelChangesNothing)
{
    // The defaults are used, so the dialog's initial checks show what a fresh TOptionValues holds,
    // as with AlertIfNotFullCheck.
    TOptionValues values;
    values.AutoReg = false;
    WhenShown<TOptionsDlg>(
        [](TOptionsDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Параметры"));
            EXPECT_TRUE(d.AlertIfNotFullCheck->isChecked());
            EXPECT_FALSE(d.AutoRegCheck->isChecked()); // shows what the settings hold
            d.AutoRegCheck->setChecked(true);
            d.AutoLoadCurrencyCheck->setChecked(false);
        },
        QDialogButtonBox::RejectRole);
    // Cancel makes Run return false, and the check changes made above must not reach the values.
    EXPECT_FALSE(TOptionsDlg::Run(values));
    EXPECT_FALSE(values.AutoReg);
    // AutoLoadCurrency stays at its default true although the box was unchecked before Cancel.
    EXPECT_TRUE(values.AutoLoadCurrency);

    WhenShown<TOptionsDlg>(
        [](TOptionsDlg& d) {
            EXPECT_FALSE(d.ShowDealerExportsCheck->isChecked());
            d.AutoRegCheck->setChecked(true);
            d.AutoLoadCurrencyCheck->setChecked(false);
            d.MoveToRecycledCheck->setChecked(false);
            d.ShowDealerExportsCheck->setChecked(true);
        },
        QDialogButtonBox::AcceptRole);
    // On OK every box is copied back, including the ones this pass never touched.
    EXPECT_TRUE(TOptionsDlg::Run(values));
    EXPECT_TRUE(values.AutoReg);
    EXPECT_FALSE(values.AutoLoadCurrency);
    EXPECT_FALSE(values.MoveToRecycled);
    // AutoOpenReg was never changed, so OK keeps its default value.
    EXPECT_TRUE(values.AutoOpenReg);
    EXPECT_TRUE(values.ShowDealerExports);
}

TEST(FirmInfoDlg, OnlyOkCopiesTheTextsAsTyped)
{
    TFirmDetails details;
    details.Name = QStringLiteral("ООО \"Окна\"");
    details.Phone2 = QStringLiteral("222");
    // The text is longer than the edit can show, which is what makes the cursor-position check
    // below meaningful.
    details.Account = QStringLiteral("р/с 40702810000000000001 в АО «Демобанк», БИК 043600000, к/с 30101810000000000600");
    WhenShown<TFirmInfoDlg>(
        [](TFirmInfoDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Реквизиты фирмы"));
            EXPECT_EQ(d.Edit("AccountEdit")->cursorPosition(), 0); // shown from its beginning
            EXPECT_EQ(d.Edit("NameEdit")->text(), QStringLiteral("ООО \"Окна\""));
            EXPECT_EQ(d.Edit("Phone2Edit")->text(), QStringLiteral("222"));
            d.Edit("NameEdit")->setText(QStringLiteral("Другая"));
        },
        QDialogButtonBox::RejectRole);
    EXPECT_FALSE(TFirmInfoDlg::Run(details));
    EXPECT_EQ(details.Name, QStringLiteral("ООО \"Окна\""));

    WhenShown<TFirmInfoDlg>(
        [](TFirmInfoDlg& d) {
            // The surrounding spaces must survive OK: the texts are stored exactly as typed,
            // without trimming.
            d.Edit("NameEdit")->setText(QStringLiteral("  Другая  "));
            d.Edit("BookKeeperEdit")->setText(QStringLiteral("Иванова"));
            // A cleared edit yields an empty string in the details on OK.
            d.Edit("Phone2Edit")->clear();
        },
        QDialogButtonBox::AcceptRole);
    EXPECT_TRUE(TFirmInfoDlg::Run(details));
    EXPECT_EQ(details.Name, QStringLiteral("  Другая  "));
    EXPECT_EQ(details.BookKeeper, QStringLiteral("Иванова"));
    EXPECT_TRUE(details.Phone2.isEmpty());
}

TEST(FirmInfoDlg, BrowsedLogoIsShownAtOnceAndTheDialogOffersBitmapsAndMetafiles)
{
    // The temporary directory and the files written into it are removed when it goes out of scope.
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("logo.bmp"));
    // A real 40x20 bitmap gives the preview something it can load.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(bmp, "BMP"));

    TFirmInfoDlg dialog;
    QStringList filters;
    QString suffix;
    // The hook stands in for running the file dialog. It records the filters and default suffix
    // the dialog was given, selects the bitmap and reports Open by returning true.
    dialog.RunFileDialog = [&](QFileDialog& d) {
        filters = d.nameFilters();
        suffix = d.defaultSuffix();
        d.selectFile(bmp);
        return true;
    };
    // BrowseLogo is expected to put the chosen path into LogoEdit and load the preview at once,
    // without OK.
    dialog.BrowseLogo();
    EXPECT_EQ(filters.value(0), QStringLiteral("Windows Bitmap Files (*.bmp)"));
    EXPECT_EQ(filters.value(1), QStringLiteral("Windows Metafile (*.wmf)"));
    EXPECT_EQ(suffix, QStringLiteral("bmp"));
    EXPECT_EQ(dialog.Edit("LogoEdit")->text(), bmp);
    EXPECT_FALSE(dialog.Preview()->pixmap().isNull());

    // A file that is no picture: the loader's complaint, no preview.
    const QString bad = dir.filePath(QStringLiteral("bad.bmp"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // Clearing first means the count below covers only this load.
    TScriptedMessages::Current().Clear();
    EXPECT_FALSE(dialog.LoadPreview(bad));
    EXPECT_EQ(TScriptedMessages::Current().Shown().size(), 1u);
    // The earlier preview is gone, so a failed load leaves no stale picture behind.
    EXPECT_TRUE(dialog.Preview()->pixmap().isNull());
}

// Adds nothing to the fixture and only groups the grid tests under one name.
class TableDialogs : public TCatalogFixture
{
};

// Types into the grid's cell as a user would: start editing, type, and leave the editor open.
void TypeInto(TDataGrid& grid, int row, int column, const QString& text)
{
    // The cell is made current before edit() so that the editor opens on it.
    grid.setCurrentIndex(grid.model()->index(row, column));
    grid.edit(grid.currentIndex());
    QWidget* editor = grid.CellEditor();
    ASSERT_NE(editor, nullptr);
    // Only line-edit editors get text; for any other editor the helper does nothing.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Selecting everything makes the typed text replace the cell's old value rather than add
        // to it.
        line->selectAll();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(line, text); // through the numeric edit's typing rules
        else
            line->insert(text); // QTest types ASCII only
    }
}

TEST_F(TableDialogs, CurrencyRateTypedIsStoredOnOkAndOnCancel)
{
    for (QDialogButtonBox::ButtonRole role : {QDialogButtonBox::RejectRole, QDialogButtonBox::AcceptRole}) {
        // Each pass uses a different rate, so the stored-value check cannot pass on what the
        // previous pass left.
        const QString rate = role == QDialogButtonBox::AcceptRole ? QStringLiteral("101,25") : QStringLiteral("99,5");
        WhenShown<TCurrencyDlg>(
            [rate](TCurrencyDlg& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Курсы валют на 11.12.2026"));
                EXPECT_EQ(d.Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Валюта"));
                EXPECT_EQ(d.Grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Курс"));
                // The currency-name column is read-only, and only the rate column takes input.
                EXPECT_FALSE(d.Grid()->model()->flags(d.Grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
                TypeInto(*d.Grid(), 1, 1, rate);
                // The editor is still open when the button is pressed, so the test shows how an
                // unposted edit is treated on closing.
                EXPECT_TRUE(d.Grid()->Editing());
            },
            role);
        // Run reports true only for OK.
        EXPECT_EQ(TCurrencyDlg::Run(Dm.T_Currency, QStringLiteral("Курсы валют на 11.12.2026")),
                  role == QDialogButtonBox::AcceptRole);
        // The rate typed with a comma is stored with a point, for example 101,25 becomes 101.25.
        // The open edit is posted on Cancel as well as on OK.
        EXPECT_EQ(Stored(Dm.T_Currency, QStringLiteral("Value")).value(1),
                  role == QDialogButtonBox::AcceptRole ? QStringLiteral("101.25") : QStringLiteral("99.5"));
    }
}

TEST_F(TableDialogs, PriceGroupsAreEditedInPlace)
{
    TPriceGroupDlg dialog(Dm.T_PriceGrp);
    // Showing the dialog gives the grid a window, which the focus and key events below need.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Справочник ценновых групп (скидки)"));
    EXPECT_EQ(dialog.Pages()->count(), 1);
    EXPECT_EQ(dialog.Pages()->tabText(0), QStringLiteral("Группы скидок"));
    QStringList hints;
    // Shown lists the visible navigator buttons in order, so the tooltips are compared in that
    // order.
    for (TNavButton b : dialog.Navigator()->Shown())
        hints << dialog.Navigator()->Button(b)->toolTip();
    EXPECT_EQ(hints, (QStringList{QStringLiteral("Первая"), QStringLiteral("Предыдущая"), QStringLiteral("Следующая"),
                                  QStringLiteral("Последняя"), QStringLiteral("Новая"), QStringLiteral("Редактировать"),
                                  QStringLiteral("Записать изменения"), QStringLiteral("Отказаться от изменений"),
                                  QStringLiteral("Обновить экран")}));

    TDataGrid& grid = *dialog.Grid();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // The fixture holds two price groups, so Insert on the grid adds a third row at index 2.
    QTest::keyClick(&grid, Qt::Key_Insert);
    ASSERT_EQ(grid.model()->rowCount(), 3);
    TypeInto(grid, 2, 0, QStringLiteral("3"));
    TypeInto(grid, 2, 1, QStringLiteral("Оптовая"));
    // The discount is typed as 12,5 and checked below as 12.5 in Reduce_1.
    TypeInto(grid, 2, 2, QStringLiteral("12,5"));
    dialog.accept(); // OK posts the row still open
    EXPECT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Name")),
              (QStringList{QStringLiteral("Основная"), QStringLiteral("Скидка 5"), QStringLiteral("Оптовая")}));
    EXPECT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Reduce_1")).value(2), QStringLiteral("12.5"));
}

TEST_F(TableDialogs, GridKeyboardCommandsCopyPasteAndDelete)
{
    TPriceGroupDlg dialog(Dm.T_PriceGrp);
    dialog.show();
    TDataGrid& grid = *dialog.Grid();
    grid.setFocus();

    // Ctrl+C copies the row into the record clipboard, Ctrl+V inserts it open for editing.
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    // The pasted copy is not posted: the table stays in Insert until the row is left.
    EXPECT_EQ(Dm.T_PriceGrp.State(), TDataSetState::Insert);
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->index(2, 1).data().toString(), QStringLiteral("Скидка 5"));
    TypeInto(grid, 2, 1, QStringLiteral("Скидка 5 копия"));
    // CommitEdit only closes the editor, and the row is posted by the move on the next step.
    grid.CommitEdit();

    // Ctrl+Insert copies the cell's text, Shift+Insert pastes it into another cell.
    grid.setCurrentIndex(grid.model()->index(0, 1)); // leaving the row posts it
    EXPECT_EQ(Dm.T_PriceGrp.State(), TDataSetState::Browse);
    // Ctrl+Insert puts the current cell's text on the system clipboard, not on the record
    // clipboard.
    QTest::keyClick(&grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Основная"));
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_Insert, Qt::ShiftModifier);
    // Moving away from row 1 posts the pasted name, so both the first and second rows now hold the
    // first row's name.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Name")),
              (QStringList{QStringLiteral("Основная"), QStringLiteral("Основная"), QStringLiteral("Скидка 5 копия")}));

    // Ctrl+Delete asks first; a refusal keeps the row.
    grid.setCurrentIndex(grid.model()->index(2, 0));
    // Answer sets the reply to the next question; 0 refuses the deletion and 1 below confirms it.
    TScriptedMessages::Current().Answer(0);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Name")).size(), 3);
    TScriptedMessages::Current().Answer(1);
    grid.setCurrentIndex(grid.model()->index(2, 0));
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    // Both attempts asked the same question, and only the confirmed one removed a row.
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              (QStringList{QStringLiteral("Удалить запись?"), QStringLiteral("Удалить запись?")}));
    EXPECT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Name")).size(), 2);

    // Ctrl+Shift+Delete empties the table after its own question.
    TScriptedMessages::Current().Clear();
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Удалить все записи?")});
    EXPECT_TRUE(Stored(Dm.T_PriceGrp, QStringLiteral("Name")).isEmpty());
}

TEST_F(TableDialogs, MarkedRowsAreDeletedTogetherAfterOneQuestion)
{
    TPriceGroupDlg dialog(Dm.T_PriceGrp);
    dialog.show();
    TDataGrid& grid = *dialog.Grid();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // Insert adds row 2 beside the fixture's two rows; it is posted by leaving it two steps later.
    QTest::keyClick(&grid, Qt::Key_Insert);
    TypeInto(grid, 2, 1, QStringLiteral("Третья"));
    grid.CommitEdit();
    grid.setCurrentIndex(grid.model()->index(0, 1));
    ASSERT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Name")).size(), 3);

    // Selecting a cell in rows 0 and 2 marks those rows. MarkedRows lists them in ascending order.
    grid.selectionModel()->select(grid.model()->index(0, 1), QItemSelectionModel::Select);
    grid.selectionModel()->select(grid.model()->index(2, 1), QItemSelectionModel::Select);
    EXPECT_EQ(grid.MarkedRows(), (QList<int>{0, 2}));
    // Ctrl+Insert while a cell is being edited is the editor's business.
    grid.setCurrentIndex(grid.model()->index(1, 1));
    grid.edit(grid.currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(grid.CellEditor());
    ASSERT_NE(editor, nullptr);
    // With nothing selected in the editor, Ctrl+Insert there copies nothing. The clipboard
    // therefore stays unchanged only if the grid did not copy the cell text itself.
    editor->deselect();
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
    grid.CommitEdit();
    // The marks are set again on rows 0 and 2 after the edit, with ClearAndSelect dropping any
    // other selection.
    grid.selectionModel()->select(grid.model()->index(0, 1), QItemSelectionModel::ClearAndSelect);
    grid.selectionModel()->select(grid.model()->index(2, 1), QItemSelectionModel::Select);

    TScriptedMessages::Current().Clear();
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    // One question names the count of marked rows. Both marked rows are removed, leaving only the
    // former row 1, and the marks are cleared.
    EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Удалить 2 записей?")});
    EXPECT_EQ(Stored(Dm.T_PriceGrp, QStringLiteral("Name")), QStringList{QStringLiteral("Скидка 5")});
    EXPECT_TRUE(grid.MarkedRows().isEmpty());
}

TEST_F(TableDialogs, PastingIntoAnotherTableDoesNothing)
{
    // Copy takes the current record, so First sets which currency is copied.
    Dm.T_Currency.First();
    TRecClipBoard::Instance().Copy(Dm.T_Currency);
    EXPECT_EQ(TRecClipBoard::Instance().Records().size(), 1);
    // Paste returns the number of records inserted; into a different table it is 0 and the table
    // stays in Browse.
    EXPECT_EQ(TRecClipBoard::Instance().Paste(Dm.T_PriceGrp), 0);
    EXPECT_EQ(Dm.T_PriceGrp.State(), TDataSetState::Browse);
    // The same table: one record, not posted, stays open.
    EXPECT_EQ(TRecClipBoard::Instance().Paste(Dm.T_Currency), 1);
    EXPECT_EQ(Dm.T_Currency.State(), TDataSetState::Insert);
    EXPECT_EQ(Dm.T_Currency.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("руб."));
    // Cancel drops the unposted inserted record so the table is back to its fixture rows.
    Dm.T_Currency.Cancel();
}

} // namespace

namespace {

// Enter confirms a settings dialog even after the focus has passed over its buttons: Qt keeps a
// lasting default only for a button that was inside its dialog when it was made the default.
TEST(SettingsDialogs, EnterConfirmsAfterTheFocusPassedOverTheButtons)
{
    // Each dialog is made by a factory so that every pass starts from a fresh instance.
    const std::vector<std::pair<const char*, std::function<QDialog*()>>> dialogs = {
        {"TConfigListDlg", [] { return new TConfigListDlg; }},
        {"TOptionsDlg", [] { return new TOptionsDlg; }},
        {"TFirmInfoDlg", [] { return new TFirmInfoDlg; }},
    };
    for (const auto& [name, make] : dialogs) {
        // The unique_ptr deletes each dialog at the end of its pass.
        std::unique_ptr<QDialog> dlg(make());
        dlg->show();
        // Focus and key events need the window exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get())) << name;
        QPushButton* cancel = nullptr;
        // The Reject-role button is searched across every button box; the last one found is used.
        for (QDialogButtonBox* box : dlg->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::RejectRole)
                    cancel = qobject_cast<QPushButton*>(b);
        ASSERT_NE(cancel, nullptr) << name;
        // A push button that takes focus becomes the default for a while, which is the situation
        // the test sets up.
        cancel->setFocus();
        QWidget* field = cancel;
        // The focus chain is followed past every button to the first widget that is not a button.
        while (qobject_cast<QAbstractButton*>(field))
            field = field->nextInFocusChain();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // Return on that field must still trigger OK, giving Accepted.
        EXPECT_EQ(dlg->result(), QDialog::Accepted) << name;
    }
}

} // namespace
