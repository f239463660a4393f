/*
 * Paints the frame's tool bar pictures and the product logo with QPainter onto transparent
 * pixmaps, so no image files are needed. FrameIcon draws each picture on a 32 by 32 pixmap from
 * filled shapes and lines, using the two local helpers for a page with a folded corner and for
 * rows of text lines. ProductLogo draws on a 100 by 100 grid that is scaled to the pixel size
 * asked for.
 */
#include "foundation/ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws a page outline whose top right corner is cut off 6 units along each edge; the brush stays
// set to the fill afterwards, so later shapes use it unless they set their own.
void Sheet(QPainter& p, QRectF r, QColor fill = Qt::white)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 6, r.top());
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
}

// Draws count horizontal lines with the current pen, the first 8 units below the top and then
// every 4, inset 4 units on each side; with top 3 and count 4 they fall at y 11, 15, 19 and 23.
void Lines(QPainter& p, QRectF r, int count)
{
    for (int i = 0; i < count; ++i) {
        const double y = r.top() + 8 + i * 4;
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    }
}

} // namespace

QIcon FrameIcon(TIcon icon)
{
    // The pixmap is filled with transparency first so that only the drawn shapes show. The pen set
    // here outlines every shape until a case sets its own.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x40, 0x60), 1.6));
    const QColor blue(0x3A, 0x7B, 0xD5), green(0x2E, 0x9E, 0x4F), red(0xD0, 0x3A, 0x2F), yellow(0xF2, 0xC1, 0x4E);
    switch (icon) {
    case TIcon::Registry:
        p.setBrush(QColor(0xE8, 0xEE, 0xF8));
        p.drawRect(QRectF(4, 4, 24, 24));
        // The rectangle passed here starts at y 2, so the five lines fall at y 10, 14, 18, 22 and
        // 26, inside the box that runs from 4 to 28.
        Lines(p, QRectF(4, 2, 24, 24), 5);
        break;
    case TIcon::New:
        Sheet(p, QRectF(7, 3, 19, 26));
        p.setPen(QPen(green, 3));
        p.drawLine(QPointF(20, 20), QPointF(28, 20));
        p.drawLine(QPointF(24, 16), QPointF(24, 24));
        break;
    case TIcon::Open:
        p.setBrush(yellow);
        p.drawRect(QRectF(3, 9, 26, 18));
        p.setBrush(QColor(0xF8, 0xDB, 0x86));
        p.drawPolygon(QPolygonF({QPointF(3, 27), QPointF(8, 14), QPointF(31, 14), QPointF(29, 27)}));
        break;
    case TIcon::Save:
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    case TIcon::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(0x90, 0x98, 0xA8));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        break;
    case TIcon::Properties:
        Sheet(p, QRectF(6, 3, 20, 26), QColor(0xFF, 0xF8, 0xE0));
        Lines(p, QRectF(6, 3, 20, 26), 4);
        break;
    case TIcon::Add:
        p.setPen(QPen(green, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
        break;
    case TIcon::Edit:
        p.setBrush(yellow);
        p.drawPolygon(QPolygonF({QPointF(6, 26), QPointF(8, 19), QPointF(22, 5), QPointF(27, 10), QPointF(13, 24)}));
        break;
    case TIcon::Delete:
        p.setPen(QPen(red, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case TIcon::Register:
        Sheet(p, QRectF(5, 3, 20, 26));
        p.setPen(QPen(green, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 19), QPointF(17, 25));
        p.drawLine(QPointF(17, 25), QPointF(29, 11));
        break;
    case TIcon::Undo:
    case TIcon::Redo: {
        // A curved arrow, pointing left to go back and right to go forward again.
        if (icon == TIcon::Redo) {
            // Mirrors the picture about its vertical middle (x becomes 32 - x), so the Undo path
            // drawn below comes out pointing the other way.
            p.translate(32, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(blue, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(9, 13);
        arc.cubicTo(QPointF(20, 6), QPointF(29, 12), QPointF(26, 22));
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({QPointF(3, 14), QPointF(12, 6), QPointF(13, 18)}));
        break;
    }
    case TIcon::Archive:
        p.setBrush(QColor(0xC8, 0xA0, 0x70));
        p.drawRect(QRectF(4, 11, 24, 17));
        p.drawRect(QRectF(3, 5, 26, 6));
        p.drawLine(QPointF(12, 16), QPointF(20, 16));
        break;
    }
    return QIcon(pixmap);
}

QPixmap ProductLogo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 100 by 100 grid whatever the size; for size 50 each unit is
    // half a pixel.
    p.scale(size / 100.0, size / 100.0);
    const QColor frame(0x1F, 0x4E, 0x8C), glass(0xCF, 0xE4, 0xF7), handle(0xC8, 0x8A, 0x1E);
    p.setPen(QPen(frame, 6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 6, 84, 88), 4, 4);
    p.setBrush(glass);
    p.setPen(QPen(frame, 4));
    p.drawRect(QRectF(18, 16, 64, 68));
    p.setPen(QPen(frame.lighter(150), 2, Qt::DashLine));
    p.drawLine(QPointF(18, 16), QPointF(82, 50));
    p.drawLine(QPointF(18, 84), QPointF(82, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(handle);
    p.drawRoundedRect(QRectF(72, 44, 7, 24), 3, 3);
    return pixmap;
}
