#pragma once

#include <QStringList>

#include "foundation/messages.h"

// The system's boxes while the service runs: printed to standard error and kept, so that a
// request whose calculation reported an error answers with that message. Questions get the
// careful answer (no, cancel), as nobody is there to ask.
class TServiceMessages final : public TMessageHandler
{
public:
    void Error(const QString& text) override;
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool Confirm(const QString& text) override;
    bool ConfirmOrAbort(const QString& text) override;
    int Question(const QString& text, const QString&, const QString&, const QString&) override;

    // The errors since the last call.
    QStringList TakeErrors();

private:
    QStringList Errors;
};

// The handler of the calculation thread (installed while the catalogue is open).
TServiceMessages& ServiceMessages();
