/*
 * Implements the system's message boxes for the service: every message is written to standard
 * error as one UTF-8 line, Error and ConfirmOrAbort are also kept, and questions get a refusing
 * answer. TakeErrors hands the kept errors over and empties the list.
 */
#include "service/service_messages.h"

#include <cstdio>

namespace {
void Print(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}
} // namespace

void TServiceMessages::Error(const QString& text)
{
    Errors << text;
    Print(text);
}

void TServiceMessages::Warning(const QString& text)
{
    Print(text);
}
void TServiceMessages::Information(const QString& text)
{
    Print(text);
}

bool TServiceMessages::Confirm(const QString& text)
{
    Print(text);
    return false;
}

bool TServiceMessages::ConfirmOrAbort(const QString& text)
{
    // An abort is kept as an error, so the request fails with this text.
    Errors << text;
    Print(text);
    return false;
}

int TServiceMessages::Question(const QString& text, const QString&, const QString&, const QString&)
{
    Print(text);
    // Always answers 0, whatever the buttons are.
    return 0;
}

QStringList TServiceMessages::TakeErrors()
{
    QStringList taken;
    // The swap leaves the list empty, so each error is taken only once.
    taken.swap(Errors);
    return taken;
}

TServiceMessages& ServiceMessages()
{
    // Made on the first call and shared from then on.
    static TServiceMessages handler;
    return handler;
}
