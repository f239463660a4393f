/*
 * A modal offer of recoverable documents. The constructor fills a list with one check box per
 * entry, all checked, and adds a default Restore button that accepts and a Decline button that
 * rejects. Unchecking every entry disables Restore. Run builds the dialog on the stack, runs it
 * with exec, and reads the checked rows before the dialog goes out of scope.
 */
#include "windows/recovery_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TRecoveryDlg::TRecoveryDlg(const QStringList& entries, QWidget* parent) : QDialog(parent), Entries(new QListWidget)
{
    setObjectName(QStringLiteral("RecoveryDlg"));
    setWindowTitle(QStringLiteral("Восстановление документов"));
    auto* text =
        new QLabel(QStringLiteral("Прошлый сеанс работы завершился аварийно. Несохранённые изменения этих "
                                  "документов можно восстановить.\nОтметьте документы, которые нужно открыть:"));
    text->setWordWrap(true);
    Entries->setObjectName(QStringLiteral("RecoveryList"));
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(entry, Entries);
        // ItemIsEditable is left out, so the user can toggle the box but cannot edit the entry
        // text.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // This is set before itemChanged is connected below, so filling the list never runs the
        // enable check.
        item->setCheckState(Qt::Checked);
    }
    Entries->setCurrentRow(0);
    text->setBuddy(Entries);

    auto* buttons = new QDialogButtonBox;
    QPushButton* restore = buttons->addButton(QStringLiteral("&Восстановить выбранные"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("RestoreButton"));
    restore->setDefault(true);
    buttons->addButton(QStringLiteral("&Не восстанавливать"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("DeclineButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing checked, nothing to restore: the button would only look like it does something.
    connect(Entries, &QListWidget::itemChanged, this, [this, restore] { restore->setEnabled(!Chosen().isEmpty()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(Entries, 1);
    layout->addWidget(buttons);
    resize(560, 320);
}

QList<int> TRecoveryDlg::Chosen() const
{
    QList<int> chosen;
    for (int row = 0; row < Entries->count(); ++row)
        if (Entries->item(row)->checkState() == Qt::Checked)
            chosen << row;
    return chosen;
}

QList<int> TRecoveryDlg::Run(const QStringList& entries, QWidget* parent)
{
    TRecoveryDlg dialog(entries, parent);
    // Chosen is read while the dialog still exists. Declining or closing the window gives an empty
    // list.
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : QList<int>();
}
