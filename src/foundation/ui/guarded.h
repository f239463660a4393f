#pragma once

#include <exception>

#include "foundation/error.h"
#include "foundation/messages.h"

// Runs a command started from the event loop: a failure is shown in an error box and the loop
// goes on, as nothing above the loop would catch it.
template <typename F>
void Guarded(F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}
