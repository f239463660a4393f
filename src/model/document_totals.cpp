/*
 * Computes document amounts as they are printed. DocumentDecimals takes the currency's decimals
 * from the calculator's currency table. Each price is rounded before it is multiplied by its
 * count. PrintedTotals sums the included positions, takes the VAT from that rounded net and adds
 * the two.
 */
#include "model/document_totals.h"

#include <cmath>

#include "model/construction.h"
#include "model/fittings_calculator.h"
#include "model/order.h"

int DocumentDecimals(int currency)
{
    // Linear scan in table order: the first rate with a matching ID wins, so a later row with the
    // same ID is never used.
    for (const TCurrencyRate& rate : FittingsCalculator().CurrencyRates())
        if (rate.ID == currency)
            return rate.Decimals;
    return 2;
}

TMoney PrintedPrice(const TokfConstruction& position, int decimals)
{
    return position.Price.RoundedTo(decimals);
}

TMoney PrintedCost(const TokfConstruction& position, int decimals)
{
    return PrintedPrice(position, decimals) * static_cast<long double>(position.Number);
}

TMoney PrintedLineCost(TMoney price, double quantity, int decimals)
{
    // With prices already on the grid, a fractional quantity still needs the outer rounding; for
    // example 10.00 times 1.5 gives 15.00.
    return (price.RoundedTo(decimals) * static_cast<long double>(quantity)).RoundedTo(decimals);
}

TDocumentTotals PrintedTotals(const TokfOrder& order)
{
    return PrintedTotals(order, DocumentDecimals(order.Currency));
}

TDocumentTotals PrintedTotals(const TokfOrder& order, int decimals)
{
    TDocumentTotals totals;
    // Positions not marked Included add nothing to the net.
    for (int i = 0; i < order.PositionCount(); ++i)
        if (order.Position(i).Included)
            totals.Net += PrintedCost(order.Position(i), decimals);
    // Without TotalNDS the VAT keeps the value TDocumentTotals starts with, and the total is built
    // from the net and that value.
    if (order.TotalNDS)
        // The rate is entered with two decimals; as hundredths it is exact, so no float noise
        // can tip the rounding of the VAT.
        totals.Vat =
            totals.Net
                .MulDiv(static_cast<long double>(std::llround(static_cast<double>(order.NDSTax) * 100.0)), 10000.0L)
                .RoundedTo(decimals);
    totals.Total = totals.Net + totals.Vat;
    return totals;
}
