#pragma once

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;

// The pieces both export dialogs are built of: named edits and the "&OK"/"&Отмена" row below the
// form, OK being the default button so that Enter confirms from any field.
QLineEdit* NamedEdit(const char* name);

struct TOkCancel
{
    QPushButton* OkBut;
    QPushButton* CancelBut;
};
TOkCancel FinishForm(QDialog& dialog, QFormLayout* form);
