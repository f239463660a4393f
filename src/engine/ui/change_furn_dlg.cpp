/*
 * Modal dialog for one hand-edited specification line. Execute loads the given values into the
 * edits and runs the dialog. accept completes the numeric edits and runs Check, which stops at the
 * first failed rule; on a failure the dialog stays open and focus goes to the offending edit. The
 * public fields receive the edited values only after OK. F4 in the article edit, or the button
 * beside it, opens TSelectArticleDlg on the catalogue and writes the chosen ID back into the edit.
 */
#include "engine/ui/change_furn_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalog/data_module.h"
#include "engine/ui/select_article_dlg.h"
#include "foundation/messages.h"
#include "foundation/ui/num_edit.h"
#include "foundation/ui/storable_text.h"

TChangeFurnDlg::TChangeFurnDlg(QWidget* parent)
    : QDialog(parent),
      ArticleEdit(new QLineEdit),
      ArticleBut(new QToolButton),
      CountEdit(new TNumEdit),
      LengthEdit(new TNumEdit),
      CommentEdit(new QLineEdit),
      SideNoEdit(new TNumEdit),
      OKBut(new QPushButton(QStringLiteral("OK"))),
      CancelBut(new QPushButton(QStringLiteral("Отмена")))
{
    setObjectName(QStringLiteral("ChangeFurnDlg"));
    setWindowTitle(QStringLiteral("Изменить"));
    ArticleEdit->setObjectName(QStringLiteral("ArticleEdit"));
    ArticleEdit->setMaxLength(30);
    ArticleEdit->setToolTip(QStringLiteral("F4 - выбрать артикул из справочника"));
    // The filter lets eventFilter catch F4 before the line edit handles the key.
    ArticleEdit->installEventFilter(this);
    ArticleBut->setObjectName(QStringLiteral("ArticleBut"));
    ArticleBut->setText(QStringLiteral("..."));
    ArticleBut->setToolTip(QStringLiteral("Выбрать артикул из справочника (F4)"));
    // StrongFocus keeps the button in the tab chain set up below.
    ArticleBut->setFocusPolicy(Qt::StrongFocus);
    connect(ArticleBut, &QToolButton::clicked, this, &TChangeFurnDlg::ChooseArticle);
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    CountEdit->SetDigits(6);
    LengthEdit->setObjectName(QStringLiteral("LengthEdit"));
    LengthEdit->SetNumStyle(nsFloat);
    LengthEdit->SetDecimals(1);
    LengthEdit->SetDigits(6);
    CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
    CommentEdit->setMaxLength(100);
    RefuseUnstorableText(ArticleEdit);
    RefuseUnstorableText(CommentEdit);
    SideNoEdit->setObjectName(QStringLiteral("SideNoEdit"));
    SideNoEdit->SetDigits(3);

    auto* articleRow = new QHBoxLayout;
    articleRow->setSpacing(2);
    articleRow->addWidget(ArticleEdit, 1);
    articleRow->addWidget(ArticleBut);
    auto* form = new QFormLayout;
    // A row of several fields gets no buddy from the form: without one the "&" would show.
    auto* articleLabel = new QLabel(QStringLiteral("&Артикул"));
    // The buddy makes the label's mnemonic move focus to the article edit.
    articleLabel->setBuddy(ArticleEdit);
    form->addRow(articleLabel, articleRow);
    form->addRow(QStringLiteral("&Количество"), CountEdit);
    form->addRow(QStringLiteral("&L, мм"), LengthEdit);
    form->addRow(QStringLiteral("К&омментарий"), CommentEdit);
    form->addRow(QStringLiteral("&Сторона №"), SideNoEdit);

    OKBut->setObjectName(QStringLiteral("OKBut"));
    // As the default button, OK makes Enter go through accept and its checks.
    OKBut->setDefault(true);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(OKBut, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBut, QDialogButtonBox::RejectRole);
    // Acceptance runs through the override, so the checks run before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TChangeFurnDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(ArticleEdit, ArticleBut);
    setTabOrder(ArticleBut, CountEdit);
    setTabOrder(CountEdit, LengthEdit);
    setTabOrder(LengthEdit, CommentEdit);
    setTabOrder(CommentEdit, SideNoEdit);
    // The width is fixed, and the height comes from the layout.
    resize(380, sizeHint().height());
}

bool TChangeFurnDlg::Execute(const QString& article, int sideNo, const QString& comment, double length, int count)
{
    // The fields are set first, so after Cancel they still hold the given values.
    Article = article;
    SideNo = sideNo;
    Comment = comment;
    Length = length;
    Count = count;
    ArticleEdit->setText(article);
    SideNoEdit->SetValue(sideNo);
    CommentEdit->setText(comment);
    LengthEdit->SetValue(length);
    CountEdit->SetValue(count);
    ArticleEdit->setFocus();
    // The whole article is selected, so typing replaces it.
    ArticleEdit->selectAll();
    if (exec() != QDialog::Accepted)
        return false;
    // The article is trimmed before it is stored; the comment is kept as typed.
    Article = ArticleEdit->text().trimmed();
    Count = CountEdit->IntValue();
    Length = LengthEdit->Value();
    Comment = CommentEdit->text();
    SideNo = SideNoEdit->IntValue();
    return true;
}

QString TChangeFurnDlg::Check(QWidget*& wrong) const
{
    const QString article = ArticleEdit->text().trimmed();
    // The target edit is set before each check, so a failing return already names the edit to
    // refocus. Checks run in the order article, count, length, side.
    wrong = ArticleEdit;
    if (article.isEmpty())
        return QStringLiteral("Не указан артикул!");
    TDM* dm = TDM::Current();
    // The catalogue is consulted only when a data module exists and its catalogue table is open;
    // otherwise any non-empty article passes.
    if (dm && dm->T_Catalog.Active() &&
        dm->T_Catalog.Lookup(QStringLiteral("ID"), article, QStringLiteral("ID")).isNull())
        return QStringLiteral("В каталоге не найден материал с кодом [%1]!").arg(article);
    wrong = CountEdit;
    // A count of 0 is refused, while a length of 0 and a side of 0 pass.
    if (CountEdit->IntValue() <= 0)
        return QStringLiteral("Количество должно быть больше нуля!");
    wrong = LengthEdit;
    if (LengthEdit->Value() < 0)
        return QStringLiteral("Длина не может быть отрицательной!");
    wrong = SideNoEdit;
    if (SideNoEdit->IntValue() < 0)
        return QStringLiteral("Номер стороны не может быть отрицательным!");
    wrong = nullptr;
    return {};
}

void TChangeFurnDlg::accept()
{
    // The numeric edits are completed before Check reads their values.
    for (TNumEdit* edit : {CountEdit, LengthEdit, SideNoEdit})
        edit->Complete();
    QWidget* wrong = nullptr;
    const QString problem = Check(wrong);
    if (!problem.isEmpty()) {
        ShowError(problem);
        if (wrong)
            wrong->setFocus();
        return;
    }
    QDialog::accept();
}

bool TChangeFurnDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ArticleEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        ChooseArticle();
        // Returning true consumes the key, so the edit never receives F4.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TChangeFurnDlg::ChooseArticle()
{
    TDM* dm = TDM::Current();
    // Without a data module, the chooser is not opened.
    if (!dm)
        return;
    TSelectArticleDlg chooser(this);
    // The chooser starts on the trimmed article text. A cancelled or empty choice leaves the edit
    // as it was.
    if (chooser.Execute(dm->T_Catalog, QStringLiteral("ID"), QString(), 0, 0, {}, ArticleEdit->text().trimmed(),
                        QStringLiteral("ID"),
                        // The producer's codes as the specification shows them, so a code read there is found.
                        {QStringLiteral("ID"), QStringLiteral("ProdArticle"), QStringLiteral("ProdArticle2"),
                         QStringLiteral("Name")}) &&
        !chooser.Selected().isEmpty())
        ArticleEdit->setText(chooser.Selected());
    // Focus returns to the article edit whether or not a choice was made.
    ArticleEdit->setFocus();
}
