#pragma once

#include <QStringList>

class TEngineSash;

namespace Engine {

// Side lengths in millimetres.
struct TSideRange
{
    int Min = 0;
    int Max = 0;
};

// The lengths the catalogue's complects allow a side at all: the least minimum and the greatest
// maximum of every FrnSide row; {0, 0} for an empty table.
TSideRange CatalogSideRange();

// Why none of the candidate complects fits the sash by its side lengths: one text per side that
// lies outside what the candidates with as many sides allow together, such as
// "сторона 2: 300 мм (допустимо 400 – 1600 мм)". Empty when every side lies within: the
// candidates are then ruled out by angles or arcs, not by sizes.
QStringList SideSizeProblems(const TEngineSash& sash, const QStringList& candidates);

} // namespace Engine
