#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The system's modal questions and notices. The core never shows a window itself: it calls the
// installed handler, which is the Qt dialogs in the application, a printing handler in the
// command-line tool and a scripted one in tests.
// The captions of the four boxes, as the platform's standard boxes read on a Russian desktop.
inline const QString ErrorCaption = QStringLiteral("Ошибка");
inline const QString WarningCaption = QStringLiteral("Предупреждение");
inline const QString InformationCaption = QStringLiteral("Информация");
inline const QString ConfirmCaption = QStringLiteral("Подтверждение");

enum class TWaitCursor { Hourglass, Database };

class TMessageHandler
{
public:
    virtual ~TMessageHandler() = default;

    virtual void Error(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    // OK and Cancel; true when OK was pressed.
    virtual bool Confirm(const QString& text) = 0;
    // OK and Abort; true when OK was pressed.
    virtual bool ConfirmOrAbort(const QString& text) = 0;
    // Two buttons with their captions: 1 for the first, 2 for the second, 0 when closed otherwise.
    virtual int Question(const QString& text, const QString& button1, const QString& button2,
                         const QString& caption) = 0;
    // Yes, No and Cancel: 1 for Yes, 2 for No, 0 for Cancel and for a box closed otherwise.
    // Without a box of its own a handler asks the two-button question, closed for Cancel.
    virtual int YesNoCancel(const QString& text)
    {
        return Question(text, QStringLiteral("Да"), QStringLiteral("Нет"), ConfirmCaption);
    }

    // Which changed documents to save before the program ends: 1 saves those left ticked in
    // `chosen` (every one is ticked on entry), 2 saves none, 0 keeps the program open. Without a
    // list of its own a handler asks once about all of them.
    virtual int ChooseToSave(const QStringList& documents, QList<bool>& chosen)
    {
        chosen = QList<bool>(documents.size(), true);
        return YesNoCancel(QStringLiteral("Сохранить изменения?\r\n") + documents.join(QStringLiteral("\r\n")));
    }

    virtual void BeginWait(TWaitCursor) {}
    virtual void EndWait() {}
};

// The handler in force; never null (a printing handler writes to standard error by default).
TMessageHandler& Messages();
// Installs a handler (not owned); nullptr restores the default printing handler.
void InstallMessageHandler(TMessageHandler* handler);

void ShowError(const QString& text);
// The error box with detail: the text, a line break, "[", the detail, "]".
void ShowErrorDetail(const QString& text, const QString& detail);
void ShowWarning(const QString& text);
void ShowInformation(const QString& text);
bool ShowConfirm(const QString& text);
bool ShowConfirmOrAbort(const QString& text);
// TBtnDlg2: 1 for the first button, 2 for the second, 0 when closed otherwise.
// 1 Yes, 2 No, 0 Cancel.
int ShowYesNoCancel(const QString& text);
int BtnDlg2(const QString& text, const QString& button1, const QString& button2, const QString& caption);
// The exit question over the changed documents (TMessageHandler::ChooseToSave).
int ShowChooseToSave(const QStringList& documents, QList<bool>& chosen);

void BeginWait();
void BeginDbWait();
void EndWait();
