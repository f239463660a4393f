#pragma once

#include <QStringList>

class TokfConstruction;

// The fittings lines of the position that a calculation of its chosen complects would not give
// back: lines added, changed or deleted by hand, one text each ("ZV-91100: 3 шт. (добавлена
// вручную)"). Empty when there are none, and when the calculation itself fails (there is then
// nothing it could replace them with).
QStringList HandCorrectedLines(const TokfConstruction& position);
