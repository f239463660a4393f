#pragma once

#include <QDate>
#include <QString>
#include <optional>

class TokfOrder;

// The order registry (table OrderLst of the registry database): one row per registered order,
// unique by number. Both reach the shared table object of the data module; its filter, position
// and open state are as they were afterwards, and a failure raises TError.

// The registration date of the row with this number, letter case ignored; nothing when no row
// has it (or no registry is connected).
std::optional<QDate> RegistrationDate(const QString& number);

// Writes the order's row: the row of `previousNumber` when the order was renumbered since it was
// last registered and that row still exists, otherwise the row of its number, otherwise a new
// one. The file reference is stored relative to the orders folder. An order without a number
// raises "Заказ не имеет номера!...".
void RegisterOrder(const TokfOrder& order, const QString& fileName, const QString& previousNumber);
