/*
 * Builds the exit dialog from a list of document names, each a checkable row that starts ticked.
 * The save and discard buttons record their answer in Answer and accept; Cancel rejects. Run
 * resets Answer and executes the dialog. Chosen reads the ticks afterwards, while the dialog still
 * exists.
 */
#include "foundation/ui/save_changes_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSaveChangesDlg::TSaveChangesDlg(const QStringList& documents, QWidget* parent)
    : QDialog(parent),
      List(new QListWidget),
      SaveBut(new QPushButton(QStringLiteral("&Сохранить выбранные"))),
      DiscardBut(new QPushButton(QStringLiteral("&Не сохранять"))),
      CancelBut(new QPushButton(QStringLiteral("Отмена")))
{
    setObjectName(QStringLiteral("SaveChangesDlg"));
    setWindowTitle(QStringLiteral("Выход из программы"));
    List->setObjectName(QStringLiteral("DocumentList"));
    for (const QString& document : documents) {
        auto* item = new QListWidgetItem(document, List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Makes the first row current so Space toggles it at once, as the label says.
    List->setCurrentRow(0);
    SaveBut->setObjectName(QStringLiteral("SaveBut"));
    DiscardBut->setObjectName(QStringLiteral("DiscardBut"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    // Enter saves the ticked documents.
    SaveBut->setDefault(true);
    connect(SaveBut, &QPushButton::clicked, this, [this] {
        Answer = SaveChosen;
        accept();
    });
    connect(DiscardBut, &QPushButton::clicked, this, [this] {
        Answer = SaveNone;
        accept();
    });
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(SaveBut, QDialogButtonBox::AcceptRole);
    buttons->addButton(DiscardBut, QDialogButtonBox::DestructiveRole);
    buttons->addButton(CancelBut, QDialogButtonBox::RejectRole);
    auto* label = new QLabel(QStringLiteral("Изменены документы. Отметьте те, что нужно сохранить (Пробел):"));
    label->setWordWrap(true);
    label->setBuddy(List);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(List, 1);
    layout->addWidget(buttons);
    resize(480, 300);
}

TSaveChangesDlg::TAnswer TSaveChangesDlg::Run()
{
    Answer = Cancel;
    // Answer is reset first, so a rejected run (Cancel, Esc, close box) or an earlier run's choice
    // never leaks into this one.
    return exec() == QDialog::Accepted ? Answer : Cancel;
}

QList<bool> TSaveChangesDlg::Chosen() const
{
    QList<bool> chosen;
    // Rows were added in the order of documents and the list is not sorted, so index i answers for
    // documents[i].
    for (int i = 0; i < List->count(); ++i)
        chosen << (List->item(i)->checkState() == Qt::Checked);
    return chosen;
}
