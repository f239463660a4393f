/*
 * Draws the sketch of one position, given as a pointer, on a white background. SetPosition swaps
 * the pointer and schedules a repaint, a null pointer paints nothing, and clicks are consumed
 * here.
 */
#include "windows/position_sketch.h"

#include <QMouseEvent>
#include <QPainter>

#include "sizing/sketch.h"
#include "sizing/sketch_image.h"

TPositionSketch::TPositionSketch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox"));
    setMinimumSize(160, 160);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TPositionSketch::SetPosition(const TokfConstruction* position)
{
    Position = position;
    update();
}

void TPositionSketch::paintEvent(QPaintEvent*)
{
    if (!Position)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    // A damaged outline must not take the window down with it: the sketch is then left empty.
    try {
        // The drawing keeps a 6-pixel margin inside the widget on each side.
        DrawConstruction(painter, *Position, rect().adjusted(6, 6, -6, -6), 0, DefaultSketchOptions());
    } catch (const std::exception&) {
    }
}

// Accepting the press stops it here, so it does not reach the parent widget.
void TPositionSketch::mousePressEvent(QMouseEvent* event) { event->accept(); }
