/*
 * Builds the parts shared by the export and FTP dialogs: line edits with object names, and the
 * OK/Cancel row that completes a dialog's layout. FinishForm puts the form and the button box into
 * a new vertical layout on the dialog and returns both buttons for the dialog to keep.
 */
#include "export/ui/form_parts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit* NamedEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

TOkCancel FinishForm(QDialog& dialog, QFormLayout* form)
{
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkBut"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBut"));
    // accept() is virtual, so a dialog that checks its fields first is reached through it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Constructing the layout on the dialog installs it there, so the dialog ends up owning the
    // form, the buttons and the edits inside them.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setDefault(true);
    return {ok, cancel};
}
