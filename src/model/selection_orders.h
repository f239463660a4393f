#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TTable;
class TokfConstruction;
class TokfOrder;
class TokfOrderSelection;
class TokfOrderSelectionItem;

// How positions of order files come into a selection; the selection window and the command-line
// tool add them the same way.

// The entry's display values and file reference from the position of the order at `path`.
void FillSelectionEntry(TokfOrderSelectionItem& entry, const TokfOrder& order, const TokfConstruction& position,
                        const QString& path);

// Every position of the order, included or not: an entry of the same order and position number
// (any letter case) takes the new values and keeps its included flag; any other is appended,
// included. The indexes of the entries touched, in the order's order.
QList<int> AddOrderToSelection(TokfOrderSelection& selection, const TokfOrder& order, const QString& path);
// The same for an order file, loaded with the loader's messages; none when it could not be read.
QList<int> AddOrderToSelection(TokfOrderSelection& selection, const QString& path);

// The orders of registry rows (their numbers, in this order): each row's order file is added; a
// file that is not there is reported and the next row follows. The indexes of the entries touched.
QList<int> AddRegistryOrdersToSelection(TokfOrderSelection& selection, TTable& registry, const QStringList& numbers);
