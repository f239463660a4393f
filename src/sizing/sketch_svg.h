#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include "sizing/size_grid.h"

class TokfConstruction;
class TokfOrder;

// The sketch of a position as an SVG drawing of the given size in pixels at 96 dpi: the same
// lines as the image (PaintSketch), the dimension values kept as texts.
QByteArray SketchSvg(const TokfConstruction& construction, QSize size, const TSizeOptions& options);
// Every position of the order one beneath another, each a sketch of `size` under a line with its
// number, name and count.
QByteArray OrderSketchesSvg(const TokfOrder& order, QSize size, const TSizeOptions& options);
// Written whole or not at all; TError says what failed.
void WriteSketchSvg(const QByteArray& svg, const QString& fileName);
