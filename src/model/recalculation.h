#pragma once

#include <QString>
#include <functional>

class TokfOrder;

// What a recalculation of an order's included positions came to.
struct TRecalculation
{
    int Recalculated = 0;
    // The failure that stopped the run, with the position's number (and a failed restore); empty
    // when none did.
    QString Error;
    bool Cancelled = false;
    bool Ok() const { return Error.isEmpty(); }
};

// Recalculates the prices of the included positions in their order against the pricing context
// in force. A position that fails is put back as it was and the run stops there. `progress` hears
// the number done after each position and stops the run by returning false.
TRecalculation RecalculateIncluded(TokfOrder& order, const std::function<bool(int done)>& progress = {});
