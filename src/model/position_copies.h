#pragma once

#include <QByteArray>
#include <QList>
#include <memory>
#include <vector>

class TokfConstruction;
class TokfOrder;

// Positions copied between orders (the order windows' clipboard): a tag, the format version, the
// source order's currency and rate snapshot, the count, then each position as an order file
// stores it.
QByteArray WritePositions(const TokfOrder& source, const QList<int>& rows);

struct TPositionCopies
{
    std::vector<std::unique_ptr<TokfConstruction>> Positions; // owned by the target order, not in its list
    bool SamePricing = false; // priced in the target's currency with the same rates
};
// Bytes that are no copied positions, are damaged or come from a newer version raise TError.
TPositionCopies ReadPositions(const QByteArray& bytes, TokfOrder& target);
