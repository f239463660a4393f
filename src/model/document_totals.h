#pragma once

#include "foundation/money.h"

class TokfConstruction;
class TokfOrder;

// The amounts of customer documents, in the decimals of the document's currency, so that they add
// up as printed: a position's price is rounded first and its cost is that price times the count;
// the net is the sum of those costs; the VAT is taken from the rounded net and rounded; the total
// is net plus VAT. The offer, the registry and the order window's status bar show this total.
struct TDocumentTotals
{
    TMoney Net;
    TMoney Vat;
    TMoney Total;
};

// Decimals of the currency as the catalogue gives them; 2 when it does not know the currency.
int DocumentDecimals(int currency);

TMoney PrintedPrice(const TokfConstruction& position, int decimals);
TMoney PrintedCost(const TokfConstruction& position, int decimals);
// A material line: its price rounded, then price x quantity rounded.
TMoney PrintedLineCost(TMoney price, double quantity, int decimals);

// Over the included positions, in the order's currency.
TDocumentTotals PrintedTotals(const TokfOrder& order);
TDocumentTotals PrintedTotals(const TokfOrder& order, int decimals);
