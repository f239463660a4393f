#pragma once

#include <QImage>

// The picture of a position shape (0..7) as the position dialog offers it: the outline of a
// typical piece of that shape with its mullion, and a red handle dot on the main leaf of the two
// two-leaf shapes, on a square image of the given side.
QImage ShapePicture(int figure, int side);
