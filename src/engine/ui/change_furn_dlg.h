#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class TNumEdit;

// Edits one line of a sash's specification by hand: article, count, length, comment and side.
class TChangeFurnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TChangeFurnDlg(QWidget* parent = nullptr);

    // Fills the edits, and on OK (after the checks) reads them back into the fields below.
    bool Execute(const QString& article, int sideNo, const QString& comment, double length, int count);

    // The values as edited; as given until OK.
    QString Article;
    int Count = 1;
    double Length = 0;
    QString Comment;
    int SideNo = 0;

    QLineEdit* ArticleEdit;
    QToolButton* ArticleBut;
    TNumEdit* CountEdit;
    TNumEdit* LengthEdit;
    QLineEdit* CommentEdit;
    TNumEdit* SideNoEdit;
    QPushButton* OKBut;
    QPushButton* CancelBut;

    // Opens the article chooser on the catalogue, positioned on the article typed.
    void ChooseArticle();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first failed check's message and the edit to go back to; empty when all pass.
    QString Check(QWidget*& wrong) const;
};
