/*
 * Sends every notice, question and wait call of the program through one handler: each free
 * function asks Messages() for the handler in force and forwards to it. When nothing is installed,
 * a printing handler answers by writing texts to standard error and declining every question.
 * InstallMessageHandler only stores the pointer, so the caller keeps the handler alive for as long
 * as it stays installed.
 */
#include "foundation/messages.h"

#include <cstdio>

namespace {

// Headless default: every notice goes to standard error, every question takes its safe answer.
class TPrintingMessages final : public TMessageHandler
{
public:
    void Error(const QString& text) override { Print(ErrorCaption, text); }
    void Warning(const QString& text) override { Print(WarningCaption, text); }
    void Information(const QString& text) override { Print(InformationCaption, text); }
    bool Confirm(const QString& text) override
    {
        Print(ConfirmCaption, text);
        return false;
    }
    bool ConfirmOrAbort(const QString& text) override
    {
        Print(ConfirmCaption, text);
        return false;
    }
    // Returning 0 reads as a box closed otherwise. YesNoCancel and ChooseToSave are not overridden
    // here, so they come to this method, give Cancel, and the program stays open.
    int Question(const QString& text, const QString&, const QString&, const QString& caption) override
    {
        Print(caption, text);
        return 0;
    }

private:
    static void Print(const QString& caption, const QString& text)
    {
        QString shown = text;
        // Texts break lines with \r\n (ShowErrorDetail, the default ChooseToSave list), and a
        // terminal needs only \n.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), shown.toLocal8Bit().constData());
    }
};

TPrintingMessages DefaultHandler;
TMessageHandler* Installed = nullptr;

} // namespace

TMessageHandler& Messages()
{
    return Installed ? *Installed : DefaultHandler;
}
void InstallMessageHandler(TMessageHandler* handler)
{
    Installed = handler;
}

void ShowError(const QString& text)
{
    Messages().Error(text);
}
void ShowErrorDetail(const QString& text, const QString& detail)
{
    // "Save failed" with detail "disk full" becomes "Save failed\r\n[disk full]".
    Messages().Error(text + QStringLiteral("\r\n[") + detail + QStringLiteral("]"));
}
void ShowWarning(const QString& text)
{
    Messages().Warning(text);
}
void ShowInformation(const QString& text)
{
    Messages().Information(text);
}
bool ShowConfirm(const QString& text)
{
    return Messages().Confirm(text);
}
bool ShowConfirmOrAbort(const QString& text)
{
    return Messages().ConfirmOrAbort(text);
}
int ShowYesNoCancel(const QString& text)
{
    return Messages().YesNoCancel(text);
}
int ShowChooseToSave(const QStringList& documents, QList<bool>& chosen)
{
    return Messages().ChooseToSave(documents, chosen);
}
int BtnDlg2(const QString& text, const QString& button1, const QString& button2, const QString& caption)
{
    return Messages().Question(text, button1, button2, caption);
}

void BeginWait()
{
    Messages().BeginWait(TWaitCursor::Hourglass);
}
void BeginDbWait()
{
    Messages().BeginWait(TWaitCursor::Database);
}
void EndWait()
{
    Messages().EndWait();
}
