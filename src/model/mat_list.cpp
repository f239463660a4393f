/*
 * Reads and writes material lists and works on them by article id. Each line is stored field by
 * field, and a list is stored as a count followed by its lines. Free functions sum costs, merge
 * one list into another, reprice from ArticlePrice and round quantities up to the catalogue's
 * minimum trade unit. They also sort by id or by catalogue name with code page comparison. Every
 * function that changes Quantity or Price recomputes Cost as Price times Quantity.
 */
#include "model/mat_list.h"

#include <QHash>
#include <cmath>

#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/typed_stream.h"
#include "model/fittings_calculator.h"
#include "model/pricing.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"
#include "model/versions.h"

namespace {
// The byte size per line handed to Count when it checks the stored line count.
constexpr int MatLineBytes = 4 + 6 * 16;
}

void TokfMatListItem::Write(TSpecStream& stream) const
{
    stream.WriteString(ID);
    stream.WriteDouble(Quantity);
    stream.WriteCurrency(ListPrice);
    stream.WriteDouble(Reserved1);
    stream.WriteCurrency(Reserved2);
    stream.WriteCurrency(Price);
    stream.WriteCurrency(Cost);
}

void TokfMatListItem::Read(TSpecStream& stream, const QString&)
{
    TStoredReader in(stream);
    ID = in.String();
    // Only Quantity is range-checked; the other fields are read without limits.
    Quantity = in.Single("Quantity", -StoredLimits::MaxQuantity, StoredLimits::MaxQuantity);
    ListPrice = in.Currency();
    Reserved1 = in.Single();
    Reserved2 = in.Currency();
    Price = in.Currency();
    Cost = in.Currency();
}

void TokfMatList::Write(TSpecStream& stream) const
{
    stream.WriteInteger(Count());
    for (const TokfMatListItem& line : Lines)
        line.Write(stream);
}

void TokfMatList::Read(TSpecStream& stream, const QString& version)
{
    // The list is emptied first; if reading a line throws, the lines read before it stay.
    Lines.clear();
    const int count = TStoredReader(stream).Count(MatLineBytes);
    Lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        Lines.emplace_back().Read(stream, version);
}

TMoney MatListCost(const TokfMatList& list)
{
    TMoney sum;
    for (const TokfMatListItem& line : list)
        sum += line.Cost;
    return sum;
}

TokfMatListItem* FindLine(TokfMatList& list, const TokfMatListItem& line)
{
    // Only the first line with the id is found, so a later duplicate id in the target never
    // receives merges.
    for (TokfMatListItem& candidate : list)
        if (candidate.ID == line.ID)
            return &candidate;
    return nullptr;
}

void MergeMatList(TokfMatList& target, const TokfMatList& source, int n)
{
    for (const TokfMatListItem& line : source) {
        TokfMatListItem* merged = FindLine(target, line);
        // The product is computed in double and stored back as a single; for example, an existing
        // 2 plus a source 1.5 with n 4 gives 8.
        if (merged)
            merged->Quantity = static_cast<float>(static_cast<double>(merged->Quantity)
                                                  + static_cast<double>(line.Quantity) * n);
        else {
            merged = &target.Add(line);
            merged->Quantity = static_cast<float>(static_cast<double>(line.Quantity) * n);
        }
        // Cost uses the merged line's own Price; for a new line that is the price copied from the
        // source line.
        merged->Cost = merged->Price * static_cast<long double>(merged->Quantity);
    }
}

void CopyLine(TokfMatListItem& target, const TokfMatListItem& source)
{
    try {
        // Writing and then reading back carries every stored field. The current format version
        // makes Read expect all of them.
        CopyThroughStream([&](TSpecStream& s) { source.Write(s); },
                          [&](TSpecStream& s) { target.Read(s, OrderFormatVersion()); });
    } catch (const std::exception& e) {
        // The error is shown, not rethrown, so the caller cannot tell that the copy failed.
        ShowError(QStringLiteral("Ошибка копирования материала!\r\n(%1)").arg(ErrorText(e)));
    }
}

void RepriceList(TokfMatList& list)
{
    for (TokfMatListItem& line : list) {
        line.Price = ArticlePrice(line.ID, false);
        line.ListPrice = line.Price;
        line.Cost = line.Price * static_cast<long double>(line.Quantity);
    }
}

float RoundUpToMinTrade(float quantity, double minTrade)
{
    // A zero, negative or NaN value returns the quantity unchanged, because the negated
    // comparisons are also true for NaN.
    if (!(minTrade > 0) || !(quantity > 0))
        return quantity;
    const double q = static_cast<double>(quantity);
    const double multiples = q / minTrade;
    // Quantities are singles: 0.3 m is not exactly 3 x 0.1, and must not become 0.4.
    if (std::abs(q - std::round(multiples) * minTrade) < 0.0001)
        return quantity;
    return static_cast<float>(std::ceil(multiples) * minTrade);
}

void RoundToMinTrade(TokfMatList& list)
{
    TFittingsCalculator& catalogue = FittingsCalculator();
    for (TokfMatListItem& line : list) {
        const float rounded = RoundUpToMinTrade(line.Quantity, catalogue.ArticleMinTrade(line.ID));
        // Lines whose quantity is already a whole multiple keep their cost as it was.
        if (rounded == line.Quantity)
            continue;
        line.Quantity = rounded;
        line.Cost = line.Price * static_cast<long double>(line.Quantity);
    }
}

int CompareById(const TokfMatListItem& a, const TokfMatListItem& b) { return CompareCp1251(a.ID, b.ID); }

int CompareByName(const TokfMatListItem& a, const TokfMatListItem& b)
{
    TFittingsCalculator& catalogue = FittingsCalculator();
    return CompareCp1251(catalogue.ArticleName(a.ID), catalogue.ArticleName(b.ID));
}

void SortById(TokfMatList& list)
{
    list.Sort([](const TokfMatListItem& a, const TokfMatListItem& b) { return CompareById(a, b) < 0; });
}

void SortByName(TokfMatList& list)
{
    // Each name is looked up once rather than at every comparison.
    TFittingsCalculator& catalogue = FittingsCalculator();
    // Each distinct id is looked up once, and the sort then reads the names from the hash.
    QHash<QString, QString> names;
    for (const TokfMatListItem& line : list)
        if (!names.contains(line.ID))
            names.insert(line.ID, catalogue.ArticleName(line.ID));
    list.Sort([&](const TokfMatListItem& a, const TokfMatListItem& b) {
        return CompareCp1251(names.value(a.ID), names.value(b.ID)) < 0;
    });
}
