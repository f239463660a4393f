#pragma once

#include <QSize>

class QWidget;

// Where the frame's document and registry windows go and what they remember of it.

// A child shown for the first time moves to the frame's top-left corner, as large as `preferred`
// where the area has room for it (a maximised or minimised child is left as it is).
void PlaceInFrameCorner(QWidget& child, QSize preferred);
// The child's window state (normal, minimised, maximised) goes into the settings, from which the
// next first child takes it.
void StoreChildWindowState(const QWidget& child);
