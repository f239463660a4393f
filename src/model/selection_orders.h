#pragma once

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
// included. The index of the last entry touched, -1 when the order has no positions.
int AddOrderToSelection(TokfOrderSelection& selection, const TokfOrder& order, const QString& path);
// The same for an order file, loaded with the loader's messages; -1 when it could not be read.
int AddOrderToSelection(TokfOrderSelection& selection, const QString& path);

// The orders of registry rows (their numbers, in this order): each row's order file is added; a
// file that is not there is reported and the next row follows. The index of the last entry
// touched, -1 when none was.
int AddRegistryOrdersToSelection(TokfOrderSelection& selection, TTable& registry, const QStringList& numbers);
