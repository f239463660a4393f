/*
 * Produces SVG drawings of one position or of a whole order as bytes; WriteSketchSvg saves them
 * separately. Both drawings go through Svg, which sets up a generator over a memory buffer at 96
 * dpi with a view box equal to the pixel size. Svg then fills the drawing white and runs the given
 * paint callback. The order drawing stacks a caption band and a sketch for each position in one
 * tall drawing.
 */
#include "sizing/sketch_svg.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QtSvg/QSvgGenerator>
#include <algorithm>
#include <functional>

#include "foundation/error.h"
#include "foundation/file_save.h"
#include "model/construction.h"
#include "model/order.h"
#include "sizing/sketch_image.h"

namespace {

// Height of the line above each sketch of an order's drawing.
constexpr int CaptionHeight = 28;

QByteArray Svg(QSize size, const QString& title, const std::function<void(QPainter&)>& paint)
{
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    // 96 dpi, as the PDF: a drawing unit is a screen pixel, so fonts and pens match the image.
    generator.setResolution(96);
    generator.setSize(size);
    // With the view box equal to the size, painter coordinates are pixels of the given size.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(QStringLiteral("Diravir"));
    QPainter painter;
    if (!painter.begin(&generator))
        throw TError(QStringLiteral("Не удалось построить эскиз %1").arg(title));
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // The callback runs between begin and end; the buffer is read only after end has finished the
    // output.
    paint(painter);
    painter.end();
    return svg.data();
}

} // namespace

QByteArray SketchSvg(const TokfConstruction& construction, QSize size, const TSizeOptions& options)
{
    return Svg(size, construction.PosNo,
               [&](QPainter& painter) { PaintSketch(painter, construction, QRect(QPoint(0, 0), size), options); });
}

QByteArray OrderSketchesSvg(const TokfOrder& order, QSize size, const TSizeOptions& options)
{
    const int count = order.PositionCount();
    const int step = CaptionHeight + size.height();
    // Each position takes a caption band plus one sketch height: size 600x400 with three positions
    // gives step 428 and a 600x1284 drawing. An order without positions still gets one step of
    // height, left white, so the size is never zero.
    return Svg(QSize(size.width(), std::max(1, count) * step), order.No, [&](QPainter& painter) {
        for (int i = 0; i < count; ++i) {
            const TokfConstruction& position = order.Position(i);
            // save and restore keep the bold font and black pen to the caption, so PaintSketch
            // starts from the painter's earlier state.
            painter.save();
            QFont bold = painter.font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(Qt::black);
            // The caption is inset 8 pixels on each side and vertically centred in its band.
            painter.drawText(
                QRect(8, i * step, size.width() - 16, CaptionHeight),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QStringLiteral("Позиция %1: %2, %3 шт.").arg(position.PosNo, position.Name).arg(position.Number));
            painter.restore();
            // The sketch's rect starts just below the caption and has the full given size.
            PaintSketch(painter, position, QRect(QPoint(0, i * step + CaptionHeight), size), options);
        }
    });
}

void WriteSketchSvg(const QByteArray& svg, const QString& fileName)
{
    SaveFileAtomically(fileName, svg);
}
