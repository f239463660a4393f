/*
 * Tests TCatalogDlg, the grid dialog over the catalogue table of the data module that
 * TCatalogFixture provides. Each test builds the dialog on that table, drives it through the grid,
 * the navigator, the pickers or a button, and then checks the table itself. Modal runs are
 * answered by an OnNextModal callback, which must be set before the call that blocks. Confirmation
 * boxes are answered by replies queued in TScriptedMessages before the key that raises them.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "catalog/ui/catalog_dlg.h"
#include "foundation/formats.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/navigator.h"
#include "platform/report/memo_view.h"
#include "platform/report/prepared_report.h"
#include "support/catalog_fixture.h"
#include "support/modal_helper.h"

namespace {

class CatalogDlg : public TCatalogFixture
{
protected:
    // Reads the table's current row, so it tells where the dialog left the cursor.
    QString Current(const char* field) { return Dm.T_Catalog.FieldByName(QString::fromLatin1(field)).AsString(); }
};

TEST_F(CatalogDlg, ColumnsTitlesAndTheTwoFixedOnes)
{
    TCatalogDlg dlg(Dm);
    dlg.resize(500, 300);
    dlg.show();
    QAbstractItemModel* m = dlg.Grid->model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"Артикул", "Артикул производителя #1", "Артикул производителя #2",
                                   "Артикул производителя #3", "Цена", "Цена", "Ценовая группа", "Наименование",
                                   "Ед.изм.", "Фиктивный"}));
    // Column 5 is the second "Цена" title, and it shows the row's currency name rather than an
    // amount.
    EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("EUR"));
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    // Only columns 0, 3 and 9 are checked: the first is editable, the other two are read-only.
    EXPECT_FALSE(m->flags(m->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 9)) & Qt::ItemIsEditable);

    // Scrolled to the far right, the first two columns are still in sight, over the others.
    EXPECT_EQ(dlg.Grid->FixedColumns(), 2);
    // The fixed columns live in a separate child view found by its object name. After the scroll,
    // it must still show columns 0 and 1, hide column 2, and start at the left edge.
    auto* fixed = dlg.Grid->findChild<QTableView*>(QStringLiteral("FixedColumns"));
    ASSERT_NE(fixed, nullptr);
    dlg.Grid->horizontalScrollBar()->setValue(dlg.Grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(dlg.Grid->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(fixed->isVisible());
    EXPECT_FALSE(fixed->isColumnHidden(1));
    EXPECT_TRUE(fixed->isColumnHidden(2));
    EXPECT_EQ(fixed->visualRect(m->index(0, 0)).left(), 0);

    // Typing on a fixed cell edits it there, and Enter stores it.
    dlg.Grid->setCurrentIndex(m->index(1, 0));
    dlg.Grid->setFocus();
    // The key both opens the editor and becomes its first character, so the stored text is
    // "nEW-ART", with a lower-case n.
    QTest::keyClick(dlg.Grid, Qt::Key_N);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The editor opens inside the fixed view's viewport, not the scrolled one.
    EXPECT_TRUE(fixed->viewport()->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("EW-ART"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the cell is handed over after the key
    EXPECT_FALSE(dlg.Grid->Editing());
    // Row 1 is read back only after the cursor has moved on to row 2.
    dlg.Grid->setCurrentIndex(m->index(2, 0));
    EXPECT_EQ(Stored(Dm.T_Catalog, QStringLiteral("Article"))[1], QStringLiteral("nEW-ART"));
}

TEST_F(CatalogDlg, DeletingAsksFirst)
{
    TCatalogDlg dlg(Dm);
    dlg.show();
    dlg.Grid->setCurrentIndex(dlg.Grid->model()->index(1, 0));
    // The same prompt appears for a reply of 0 and for a reply of 1. Of the four rows, only A101
    // is gone afterwards.
    for (int answer : {0, 1}) {
        TScriptedMessages::Current().Clear();
        TScriptedMessages::Current().Answer(answer);
        QTest::keyClick(dlg.Grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Удалить запись?")});
    }
    EXPECT_EQ(Stored(Dm.T_Catalog, QStringLiteral("ID")), QStringList({"A100", "A102", "A103"}));
}

TEST_F(CatalogDlg, PickersShowAndSetTheCurrentRowsCurrencyAndPriceGroup)
{
    TCatalogDlg dlg(Dm);
    dlg.show();
    QAbstractItemModel* m = dlg.Grid->model();
    dlg.Grid->setCurrentIndex(m->index(0, 0));
    EXPECT_EQ(dlg.CurrencyCombo->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(dlg.PriceGroupCombo->currentText(), QStringLiteral("Основная"));
    const int rub = dlg.CurrencyCombo->findText(QStringLiteral("руб."));
    ASSERT_GE(rub, 0);
    dlg.CurrencyCombo->setCurrentIndex(rub);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to act like a
    // user's pick.
    emit dlg.CurrencyCombo->activated(rub);
    // The pick puts the row into Edit, and the grid shows the new currency before anything is
    // posted.
    EXPECT_EQ(Dm.T_Catalog.State(), TDataSetState::Edit);
    EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("руб."));
    // Leaving the row stores it; the pickers follow the row.
    dlg.Grid->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(Dm.T_Catalog.State(), TDataSetState::Browse);
    EXPECT_EQ(dlg.CurrencyCombo->currentText(), m->index(1, 5).data().toString());
    // Goes back to row 0 to read the posted currency through the lookup field.
    Dm.T_Catalog.First();
    EXPECT_EQ(Dm.T_Catalog.FieldByName(QStringLiteral("CurrencyLookup")).AsString(), QStringLiteral("руб."));
}

TEST_F(CatalogDlg, NavigatorPagesAndEnds)
{
    TCatalogDlg dlg(Dm);
    dlg.show();
    QStringList hints;
    for (TNavButton b : dlg.Navy->Shown())
        hints << dlg.Navy->Button(b)->toolTip();
    EXPECT_EQ(hints, QStringList({"Первая", "Предыдущая страница", "Предыдущая", "Следующая", "Следующая страница",
                                  "Последняя", "Редактировать", "Записать изменения", "Отказаться от изменений",
                                  "Обновить экран"}));
    dlg.Navy->Button(TNavButton::Last)->click();
    EXPECT_EQ(Current("ID"), QStringLiteral("A103"));
    // PriorPage from A103 lands on A100, the first row, because a page is more than the four rows.
    dlg.Navy->Button(TNavButton::PriorPage)->click();
    EXPECT_EQ(Current("ID"), QStringLiteral("A100")); // a page is more than the four rows
    dlg.Navy->Button(TNavButton::Next)->click();
    EXPECT_EQ(Current("ID"), QStringLiteral("A101"));
    // Post is disabled while browsing and becomes enabled once Edit is clicked.
    EXPECT_FALSE(dlg.Navy->Button(TNavButton::Post)->isEnabled());
    dlg.Navy->Button(TNavButton::Edit)->click();
    EXPECT_TRUE(dlg.Navy->Button(TNavButton::Post)->isEnabled());
    dlg.Navy->Button(TNavButton::Cancel)->click();
    EXPECT_EQ(Dm.T_Catalog.State(), TDataSetState::Browse);
}

TEST_F(CatalogDlg, SizedInsideTheFrameAndTheCurrencySymbolStaysBlank)
{
    // The currency is set to "руб" with 2 decimals. After the dialog has run, the symbol is a
    // blank, so 12.5 formats as "12,50" followed by two spaces. Reset undoes this global change
    // for the tests that follow.
    Formats().SetCurrency(QStringLiteral("руб"), 2);
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    frame.setGeometry(100, 80, 900, 700);
    frame.show();
    QApplication::processEvents();
    const QRect client(frame.centralWidget()->mapToGlobal(QPoint(0, 0)), frame.centralWidget()->size());
    OnNextModal([client](QWidget* w) {
        // The dialog is the client area shrunk by 100 pixels each way and moved 50 pixels in,
        // which leaves a 50-pixel margin on every side.
        EXPECT_EQ(w->size(), client.size() - QSize(100, 100));
        EXPECT_EQ(w->pos(), client.topLeft() + QPoint(50, 50));
        // Clicking OK ends the modal run, so Run returns.
        qobject_cast<TCatalogDlg*>(w)->OKBut->click();
    });
    TCatalogDlg::Run(Dm, &frame);
    EXPECT_EQ(Formats().CurrencySymbol(), QStringLiteral(" "));
    EXPECT_EQ(Formats().FormatMoney(TMoney::FromDouble(12.5)), QStringLiteral("12,50  "));
    Formats().Reset();
}

// The print button previews the list the grid shows, filter included, and leaves the cursor alone.
TEST_F(CatalogDlg, PrintPreviewsTheListAsTheGridShowsIt)
{
    TTable& catalog = Dm.T_Catalog;
    // Only group 1 rows pass this filter, so A-102, which is in group 2, must not reach the
    // preview.
    catalog.SetFilter(QStringLiteral("Group = 1"));
    catalog.SetFiltered(true);
    TCatalogDlg dlg(Dm);
    dlg.show();
    dlg.Grid->setCurrentIndex(dlg.Grid->model()->index(1, 0));
    const QString current = Current("ID");
    QStringList shown;
    int previews = 0;
    // The replaced preview hook captures the prepared report instead of showing it. It collects
    // the text of each memo on every page.
    dlg.ShowPreview = [&](const TPreparedReport& report) {
        ++previews;
        for (const TPreparedPage& page : report.Pages)
            for (const auto& view : page.Objects)
                if (const auto* memo = dynamic_cast<const TMemoView*>(view.get()))
                    shown << memo->ShownText();
    };
    ASSERT_TRUE(dlg.PrintBut->isEnabled());
    QTest::mouseClick(dlg.PrintBut, Qt::LeftButton);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("A-100")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Петля верхняя, \"NT\"")));
    EXPECT_TRUE(shown.contains(QStringLiteral("12,35")));
    EXPECT_TRUE(shown.contains(QStringLiteral("EUR")));
    EXPECT_FALSE(shown.contains(QStringLiteral("A-102"))); // group 2, filtered out
    // The total line counts the filtered rows that RecordCount reports.
    EXPECT_TRUE(shown.contains(QStringLiteral("Всего артикулов: %1").arg(catalog.RecordCount())));
    EXPECT_EQ(Current("ID"), current);
    // Clears the filter so the table is left unfiltered.
    catalog.SetFiltered(false);
    catalog.SetFilter(QString());
}

} // namespace
