/*
 * Draws a shape's thumbnail by building a construction of a fixed 1000 by 1200 size for the shape
 * and scaling its outline into a square image with a margin. It draws the leaves and, for any
 * arrangement other than arSingle, a red dot on the main leaf beside the mullion. A shape outside
 * 0..7 or a side under 16 pixels gives only the blank background.
 */
#include "sizing/shape_picture.h"

#include <QPainter>
#include <algorithm>

#include "model/construction.h"
#include "model/position_proposal.h"
#include "sizing/sketch.h"

namespace {
// A squarish piece shows every shape's character better than the default window's 1:2.
constexpr int PictureWidth = 1000;
constexpr int PictureHeight = 1200;
}

QImage ShapePicture(int figure, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0xFA, 0xFB, 0xFD));
    if (figure < 0 || figure > 7 || side < 16)
        return image;

    TokfConstruction piece;
    piece.Arrangement = ArrangementOfFigure(figure);
    piece.BuildOutline(ProposeShape(figure, 0, {PictureWidth, PictureHeight, {}, {}, {}}), 0);

    const int margin = std::max(4, side / 10);
    const double room = side - 2.0 * margin;
    // Model units (tenths of a millimetre) per pixel, the piece centred.
    const double scale = std::max(PictureWidth, PictureHeight) * 10.0 / room;
    const QPointF offset(margin + (room - PictureWidth * 10.0 / scale) / 2,
                         margin + (room - PictureHeight * 10.0 / scale) / 2);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(offset);
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), std::max(1.5, side / 40.0)));
    DrawFlugel(painter, piece.Flugel1, scale);
    if (piece.Arrangement != arSingle) {
        DrawFlugel(painter, piece.Flugel2, scale);
        // The main leaf carries the handle beside the mullion.
        const TokfFlugel& main = piece.Arrangement == arRightMain ? piece.Flugel2 : piece.Flugel1;
        // The mullion lies at corner 0 of the right leaf when it is the main one, otherwise at
        // corner 2 of the left leaf; inward then points into that main leaf.
        const int mullionCorner = piece.Arrangement == arRightMain ? 0 : 2;
        const double mullionX = main.Point(mullionCorner).X / scale;
        const double inward = piece.Arrangement == arRightMain ? 1 : -1;
        const double r = std::max(2.0, side / 24.0);
        // The dot's centre is 2.2 radii from the mullion line, halfway down the piece, in the
        // translated coordinates.
        const QPointF dot(mullionX + inward * (r * 2.2), PictureHeight * 10.0 / scale / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
        painter.drawEllipse(dot, r, r);
    }
    return image;
}
