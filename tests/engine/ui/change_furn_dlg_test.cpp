/*
 * Drives the line-editing dialog through scripted modal callbacks. Each test queues a callback
 * with OnNextModal, calls Execute with article, side number, comment, length and count, and then
 * checks the fields the dialog exposes. Cancel leaves those fields at the values passed in, while
 * an accepted OK copies the edits back. The article button opens the catalogue chooser as a nested
 * modal, answered by a second queued callback.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "demo_catalog_fixture.h"
#include "engine/ui/change_furn_dlg.h"
#include "engine/ui/select_article_dlg.h"
#include "foundation/ui/num_edit.h"
#include "platform/db/ui/data_grid.h"
#include "support/modal_helper.h"

namespace {

class LineEditor : public DemoCatalogTest
{
};

TEST_F(LineEditor, CancelChangesNothingAndOkReadsTheEditsBack)
{
    // The callback runs while the dialog is shown. It sees the values passed in, with length 350
    // written as 350,0 using a comma decimal separator.
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TChangeFurnDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Изменить"));
        EXPECT_EQ(d->ArticleEdit->text(), QStringLiteral("ZV-10115"));
        EXPECT_EQ(d->CountEdit->text(), QStringLiteral("2"));
        EXPECT_EQ(d->LengthEdit->text(), QStringLiteral("350,0"));
        EXPECT_EQ(d->SideNoEdit->text(), QStringLiteral("3"));
        d->ArticleEdit->setText(QStringLiteral("ZV-74100"));
        d->CountEdit->setText(QStringLiteral("5"));
        d->CancelBut->click();
    });
    TChangeFurnDlg dlg;
    // Cancel returns false and discards the edits, so every field keeps the value given to
    // Execute.
    EXPECT_FALSE(dlg.Execute(QStringLiteral("ZV-10115"), 3, QStringLiteral("по месту"), 350, 2));
    EXPECT_EQ(dlg.Article, QStringLiteral("ZV-10115"));
    EXPECT_EQ(dlg.Count, 2);
    EXPECT_EQ(dlg.Length, 350);
    EXPECT_EQ(dlg.Comment, QStringLiteral("по месту"));
    EXPECT_EQ(dlg.SideNo, 3);

    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TChangeFurnDlg*>(w);
        d->ArticleEdit->setText(QStringLiteral(" ZV-74100 "));
        d->CountEdit->setText(QStringLiteral("5"));
        d->LengthEdit->setText(QStringLiteral("12,5"));
        d->CommentEdit->setText(QStringLiteral("заменено"));
        d->SideNoEdit->setText(QStringLiteral("1"));
        // Return in the side field accepts like OK. The article is trimmed of its spaces, and 12,5
        // is read back as 12.5.
        QTest::keyClick(d->SideNoEdit, Qt::Key_Return);
    });
    TChangeFurnDlg edited;
    ASSERT_TRUE(edited.Execute(QStringLiteral("ZV-10115"), 3, QStringLiteral("по месту"), 350, 2));
    EXPECT_EQ(edited.Article, QStringLiteral("ZV-74100"));
    EXPECT_EQ(edited.Count, 5);
    EXPECT_EQ(edited.Length, 12.5);
    EXPECT_EQ(edited.Comment, QStringLiteral("заменено"));
    EXPECT_EQ(edited.SideNo, 1);
}

TEST_F(LineEditor, OkIsRefusedUntilTheLineMakesSense)
{
    struct TCase
    {
        const char* Article;
        const char* Count;
        const char* Length;
        const char* Side;
        const char* Message;
    };
    // Each case breaks one rule. OK shows that message and keeps the dialog open, then reject ends
    // Execute with false. Clearing the messages first makes that message the only recorded text.
    for (const TCase& c : {TCase{"", "1", "0", "0", "Не указан артикул!"},
                           TCase{"NO-SUCH", "1", "0", "0", "В каталоге не найден материал с кодом [NO-SUCH]!"},
                           TCase{"ZV-74100", "0", "0", "0", "Количество должно быть больше нуля!"},
                           TCase{"ZV-74100", "1", "-1", "0", "Длина не может быть отрицательной!"},
                           TCase{"ZV-74100", "1", "0", "-2", "Номер стороны не может быть отрицательным!"}}) {
        TScriptedMessages::Current().Clear();
        OnNextModal([c](QWidget* w) {
            auto* d = qobject_cast<TChangeFurnDlg*>(w);
            d->ArticleEdit->setText(QString::fromUtf8(c.Article));
            d->CountEdit->setText(QString::fromUtf8(c.Count));
            d->LengthEdit->setText(QString::fromUtf8(c.Length));
            d->SideNoEdit->setText(QString::fromUtf8(c.Side));
            d->OKBut->click();
            EXPECT_TRUE(d->isVisible()) << c.Message; // still open
            d->reject();
        });
        TChangeFurnDlg dlg;
        EXPECT_FALSE(dlg.Execute(QStringLiteral("ZV-10115"), 0, {}, 0, 1));
        EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QString::fromUtf8(c.Message)});
    }
}

TEST_F(LineEditor, ArticleButtonOpensTheCatalogueChooser)
{
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TChangeFurnDlg*>(w);
        // This is queued inside the first callback, so it answers the chooser that the article
        // button opens.
        OnNextModal([](QWidget* chooserWidget) {
            auto* chooser = qobject_cast<TSelectArticleDlg*>(chooserWidget);
            ASSERT_NE(chooser, nullptr);
            EXPECT_TRUE(chooser->windowTitle().isEmpty());
            EXPECT_EQ(chooser->Grid->model()->columnCount(), 2);
            // Placed on the article typed so far.
            EXPECT_EQ(chooser->Grid->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("ZV-10115"));
            // Choosing tree node 208 and pressing OK writes ZV-74100 into the article field.
            chooser->TreeView->setCurrentItem(chooser->NodeOf(208));
            chooser->OKBut->click();
        });
        d->ArticleBut->click();
        EXPECT_EQ(d->ArticleEdit->text(), QStringLiteral("ZV-74100"));
        d->OKBut->click();
    });
    TChangeFurnDlg dlg;
    // The lowercase article still places the chooser on ZV-10115, so the lookup ignores case.
    // Afterwards the catalogue table is left unfiltered.
    ASSERT_TRUE(dlg.Execute(QStringLiteral("zv-10115"), 0, {}, 0, 1));
    EXPECT_EQ(dlg.Article, QStringLiteral("ZV-74100"));
    EXPECT_FALSE(Dm->T_Catalog.Filtered());
}

} // namespace
