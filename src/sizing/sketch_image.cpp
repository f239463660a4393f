/*
 * Renders a position sketch as an image, a PNG file or a one-page PDF. All three go through
 * PaintSketch, which sets the same pen and text hint before DrawConstruction. The files are first
 * built in a memory buffer and then handed whole to SaveFileAtomically. A failure while painting
 * or encoding therefore throws TError before the target file is written.
 */
#include "sizing/sketch_image.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "foundation/error.h"
#include "foundation/file_save.h"
#include "model/construction.h"
#include "sizing/sketch.h"

TSizeOptions DefaultSketchOptions()
{
    return SizeOptions({0, 2});
}

void PaintSketch(QPainter& painter, const TokfConstruction& construction, const QRect& rect,
                 const TSizeOptions& options)
{
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    DrawConstruction(painter, construction, rect, 0, options);
}

QImage RenderSketch(const TokfConstruction& construction, QSize size, const TSizeOptions& options)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintSketch(painter, construction, image.rect(), options);
    return image;
}

void WriteSketchPdf(const TokfConstruction& construction, const QString& fileName, QSize size,
                    const TSizeOptions& options)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    // 96 dpi keeps a canvas unit as large as a screen pixel, so pens and fonts look as on screen.
    writer.setResolution(96);
    // The page is given in points at 72/96 of the pixel size: 800x600 px becomes a 600x450 pt
    // page, which at 96 dpi holds exactly `size` canvas units.
    writer.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96, size.height() * 72.0 / 96), QPageSize::Point));
    // Zero margins put the painter's origin at the page corner, so QRect(0, 0, size) covers the
    // whole page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Diravir"));
    writer.setTitle(construction.PosNo);
    QPainter painter;
    // The message names the target file, which is not yet written at this point.
    if (!painter.begin(&writer))
        throw TError(QStringLiteral("Не удалось создать файл %1").arg(fileName));
    PaintSketch(painter, construction, QRect(QPoint(0, 0), size), options);
    painter.end();
    SaveFileAtomically(fileName, pdf.data());
}

void WriteSketchPng(const TokfConstruction& construction, const QString& fileName, QSize size,
                    const TSizeOptions& options)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // save returns false when the PNG cannot be encoded into the buffer; nothing reaches the file
    // then.
    if (!RenderSketch(construction, size, options).save(&png, "PNG"))
        throw TError(QStringLiteral("Не удалось создать файл %1").arg(fileName));
    SaveFileAtomically(fileName, png.data());
}
