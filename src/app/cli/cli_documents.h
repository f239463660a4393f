#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "engine/new_order.h"
#include "model/file_result.h"
#include "model/mat_list.h"
#include "model/order_json.h"

class TokfOrder;
class TokfOrderSelection;

// Reads a whole input file; a missing or unreadable file is reported and gives false.
bool ReadInputFile(const QString& path, QByteArray& bytes);

// Whether the open catalogue holds a system, colour or currency code that a document names.
TKnownCode CatalogCodes();

// The document's currency, VAT rate and snapshot become the pricing context, as when its window
// is activated.
void MakePricingContext(const TokfOrder& order);
void MakePricingContext(const TokfOrderSelection& selection);

// Loads, printing why not; false when the file was not read completely. An older version is read
// only when it is to be converted.
bool LoadOrder(const QString& path, TokfOrder& order, TOlderVersions older);
bool LoadSelection(const QString& path, TokfOrderSelection& selection, TOlderVersions older);
// Prints why a file was not read or written; the result's own verdict.
bool Reported(const TFileResult& result);

// Builds the order from a validated document: a fresh currency snapshot, the header and every
// position. A failing position is reported with its number and stops the build (false).
bool BuildOrder(const TOrderInput& input, const TNewOrderDefaults& defaults, TokfOrder& order);

// Text and machine output.
// Money in text as the document windows show it: four decimals, the decimal comma and the
// currency's short name ("1 234,5000 руб").
QString MoneyText(TMoney value, int currency);
void PrintJson(const QJsonObject& object);
QString OrderText(const TokfOrder& order);
QString SelectionText(const TokfOrderSelection& selection);
// The list with the catalogue's article numbers, name and unit, sorted "id" or "name".
void PrintMatList(const TokfMatList& list, const QString& sort, bool json, bool csv);

// The reference orders beside the shipped demo catalogue (data/orders); empty when not found.
QString FindReferenceOrdersDir();
// The order documents ref-*.json of a folder (not their expected lists), by name.
QStringList ReferenceOrderFiles(const QString& dir);
