/*
 * Paints the sketch of a construction: a white box with a frame always, and, when a construction
 * is set, the drawing fitted into the box inset by 4 pixels. SetConstruction keeps the pointer
 * without owning it and schedules a repaint, so the construction must stay alive while the box can
 * paint it. Passing nullptr leaves only the empty framed box.
 */
#include "engine/ui/sketch_box.h"

#include <QPainter>

#include "model/construction.h"
#include "sizing/sketch.h"
#include "sizing/sketch_image.h"

TSketchBox::TSketchBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox"));
    setMinimumSize(220, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TSketchBox::SetConstruction(const TokfConstruction* construction)
{
    Construction = construction;
    update();
}

void TSketchBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    // The frame is drawn one pixel in from the right and bottom edges so that it stays inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!Construction)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    try {
        DrawConstruction(painter, *Construction, rect().adjusted(4, 4, -4, -4), 0, DefaultSketchOptions());
    } catch (...) {
        // A sketch that cannot be drawn leaves the box empty; the dialog works on without it.
    }
}
