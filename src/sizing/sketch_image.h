#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "sizing/size_grid.h"

class QPainter;
class QRect;
class TokfConstruction;

// What a sketch shows unless the caller asks otherwise: the overall size and the side dimensions
// without the corners that lie on a sash's own box.
TSizeOptions DefaultSketchOptions();

// The sketch of a position as every output draws it (black lines, smooth texts) inside rect.
void PaintSketch(QPainter& painter, const TokfConstruction& construction, const QRect& rect,
                 const TSizeOptions& options);
// The sketch of a position, black on white, on an image of the given pixel size.
QImage RenderSketch(const TokfConstruction& construction, QSize size, const TSizeOptions& options);
// The sketch on one PDF page of the given size in pixels at 96 dpi, centred on the page.
// Both files are written whole or not at all (a full disk leaves an earlier file as it was);
// they throw TError saying what failed.
void WriteSketchPdf(const TokfConstruction& construction, const QString& fileName, QSize size,
                    const TSizeOptions& options);
void WriteSketchPng(const TokfConstruction& construction, const QString& fileName, QSize size,
                    const TSizeOptions& options);
