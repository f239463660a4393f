#pragma once

#include <QString>

class TokfMatList;
class TokfOrder;
class TokfOrderSelection;

// The document an export sends: one order or one selection.
class TExportSource
{
public:
    TExportSource() = default;
    explicit TExportSource(const TokfOrder* order) : Order(order) {}
    explicit TExportSource(const TokfOrderSelection* selection) : Selection(selection) {}

    bool IsEmpty() const { return !Order && !Selection; }
    // The document's number, which names the request.
    QString Number() const;
    // The order's merged list in first-appearance order, or the selection's merged list sorted by
    // article and repriced with the pricing context in force. Pricing failures raise.
    void BuildMatList(TokfMatList& list) const;

private:
    const TokfOrder* Order = nullptr;
    const TokfOrderSelection* Selection = nullptr;
};
