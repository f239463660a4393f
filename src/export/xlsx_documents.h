#pragma once

#include <QString>

class TTable;
class TokfMatList;
class TokfOrder;
class TokfOrderSelection;

// Spreadsheets (.xlsx) of the documents, for the workshop's own calculations. Money cells hold the
// amounts as printed (rounded to the currency's decimals) in the currency's format; sizes and
// quantities are numbers, dates are dates; totals are formulas whose values are the printed
// totals. Each file is written whole or not at all; failures throw TError saying why. Prices
// come from the pricing context in force, which must be the document's.

// The order: its header, the positions, every position's fittings lines and the material list by
// article and by name.
void WriteOrderXlsx(const TokfOrder& order, const QString& path);
// The selection: its header, the entries and the combined material list.
void WriteSelectionXlsx(const TokfOrderSelection& selection, const QString& path);
// One material list of a document in the given order (already sorted), with its total.
void WriteMatListXlsx(const TokfMatList& list, int currency, const QString& title, const QString& path);
// The registry rows the table shows, in its order and under its filter; the table's cursor stays.
void WriteRegistryXlsx(TTable& registry, const QString& path);
