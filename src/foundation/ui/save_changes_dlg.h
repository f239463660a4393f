#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;
class QPushButton;

// The one question at exit: every changed document with a check box, "Сохранить выбранные",
// "Не сохранять" and "Отмена". Nothing is closed before the answer.
class TSaveChangesDlg : public QDialog
{
    Q_OBJECT
public:
    enum TAnswer { Cancel, SaveChosen, SaveNone };

    explicit TSaveChangesDlg(const QStringList& documents, QWidget* parent = nullptr);
    TAnswer Run();
    // Whether each document is ticked, in the order given.
    QList<bool> Chosen() const;

    QListWidget* List;
    QPushButton* SaveBut;
    QPushButton* DiscardBut;
    QPushButton* CancelBut;

private:
    TAnswer Answer = Cancel;
};
