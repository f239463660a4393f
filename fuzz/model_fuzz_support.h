#pragma once

// Shared by the order and selection reader targets: a message handler that answers every
// conversion question with OK, so old layouts are read too.
#include "foundation/messages.h"

class TFuzzMessages final : public TMessageHandler
{
public:
    void Error(const QString&) override {}
    void Warning(const QString&) override {}
    void Information(const QString&) override {}
    bool Confirm(const QString&) override { return true; }
    bool ConfirmOrAbort(const QString&) override { return true; }
    int Question(const QString&, const QString&, const QString&, const QString&) override { return 1; }
};
