/*
 * Implements the message handler with Qt boxes and dialogs. Each one is parented by BoxParent and
 * runs modally, with a TArrowWhileModal alive so a wait cursor shows as the arrow until it
 * returns. RunBox serves the plain boxes; YesNoCancel and ChooseToSave turn their dialogs' answers
 * into the handler's numbers. BeginWait and EndWait share WaitShown, so nested begins push one
 * override cursor only.
 */
#include "foundation/ui/qt_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <utility>

#include "foundation/ui/btn_dlg2.h"
#include "foundation/ui/save_changes_dlg.h"

QString DisplayText(const QString& text)
{
    QString shown = text;
    // Only CR LF pairs become LF; a lone CR is kept.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

TArrowWhileModal::TArrowWhileModal()
{
    const QCursor* current = QApplication::overrideCursor();
    // Pushes only when an override cursor other than the arrow is in force. Pushed lets the
    // destructor pop exactly what was pushed, so the wait cursor comes back when the box closes.
    if (current && current->shape() != Qt::ArrowCursor) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        Pushed = true;
    }
}

TArrowWhileModal::~TArrowWhileModal()
{
    if (Pushed)
        QApplication::restoreOverrideCursor();
}

namespace {

// A box goes over whatever modal window is up (a progress window, a dialog), never under it.
QWidget* BoxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // With no modal widget and no active window this is null, and the box has no parent.
    return QApplication::activeWindow();
}

// The standard buttons' Russian captions, whether or not Qt's own translation is installed.
void RussianButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "OK"},  {QMessageBox::Cancel, "Отмена"}, {QMessageBox::Abort, "Прервать"},
        {QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"},
    };
    // Buttons the box lacks give null and are skipped.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(caption));
}

} // namespace

int TQtMessages::RunBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape)
{
    TArrowWhileModal arrow;
    QMessageBox box(icon, caption, DisplayText(text), buttons, BoxParent());
    RussianButtons(box);
    box.setEscapeButton(escape);
    // Returns the clicked standard button; Esc and the close box give the escape button.
    return box.exec();
}

void TQtMessages::Error(const QString& text)
{
    // Error, Warning, ConfirmOrAbort and Question beep; Information, Confirm, YesNoCancel and
    // ChooseToSave do not.
    QApplication::beep();
    RunBox(QMessageBox::Critical, ErrorCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtMessages::Warning(const QString& text)
{
    QApplication::beep();
    RunBox(QMessageBox::Warning, WarningCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtMessages::Information(const QString& text)
{
    RunBox(QMessageBox::Information, InformationCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TQtMessages::Confirm(const QString& text)
{
    // Cancel, Esc or closing the box give false.
    return RunBox(QMessageBox::Question, ConfirmCaption, text, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Cancel) == QMessageBox::Ok;
}

bool TQtMessages::ConfirmOrAbort(const QString& text)
{
    QApplication::beep();
    return RunBox(QMessageBox::Question, ConfirmCaption, text, QMessageBox::Ok | QMessageBox::Abort,
                  QMessageBox::Abort) == QMessageBox::Ok;
}

int TQtMessages::Question(const QString& text, const QString& button1, const QString& button2, const QString& caption)
{
    QApplication::beep();
    TArrowWhileModal arrow;
    TBtnDlg2 dialog(text, button1, button2, caption, BoxParent());
    return dialog.Run();
}

int TQtMessages::YesNoCancel(const QString& text)
{
    TArrowWhileModal arrow;
    QMessageBox box(QMessageBox::Question, ConfirmCaption, DisplayText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, BoxParent());
    RussianButtons(box);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // Yes gives 1, No gives 2, and Cancel, Esc or closing the box give 0.
    switch (box.exec()) {
    case QMessageBox::Yes: return 1;
    case QMessageBox::No: return 2;
    default: return 0;
    }
}

int TQtMessages::ChooseToSave(const QStringList& documents, QList<bool>& chosen)
{
    TArrowWhileModal arrow;
    TSaveChangesDlg dialog(documents, BoxParent());
    const TSaveChangesDlg::TAnswer answer = dialog.Run();
    // The ticks are copied back whatever the answer. 1 means save the ticked documents, 2 means
    // save none, 0 means cancel.
    chosen = dialog.Chosen();
    return answer == TSaveChangesDlg::SaveChosen ? 1 : answer == TSaveChangesDlg::SaveNone ? 2 : 0;
}

void TQtMessages::BeginWait(TWaitCursor kind)
{
    const Qt::CursorShape shape = kind == TWaitCursor::Database ? Qt::BusyCursor : Qt::WaitCursor;
    // Changing rather than pushing keeps the single push matched by EndWait's single restore.
    if (WaitShown)
        QApplication::changeOverrideCursor(shape);
    else
        QApplication::setOverrideCursor(shape);
    WaitShown = true;
}

void TQtMessages::EndWait()
{
    // Without a begin, nothing of ours is on the override stack to restore.
    if (!WaitShown)
        return;
    QApplication::restoreOverrideCursor();
    WaitShown = false;
}
