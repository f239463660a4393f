/*
 * Draws the report templates' sketch frame and adds it to the report engine's object kinds. A
 * bound frame clips to its rectangle and hands the painter, rectangle and stored position to its
 * stored routine. An unbound frame centres a bold red placeholder instead. DrawPositionSketch is
 * the routine that gets bound: it rescales the canvas so the sketch code can draw in screen
 * pixels. TokfFRDrawObject registers the kind when it is constructed and unregisters it when it is
 * destroyed.
 */
#include "reports/okf_fr_draw_view.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "model/construction.h"
#include "platform/report/report_object_kinds.h"
#include "sizing/sketch.h"
#include "sizing/sketch_image.h"

namespace {

// The sketch code draws in screen pixels (pens, the dimension font); one pixel is 1/96 inch.
constexpr double CanvasPerPixel = CanvasPerMm * 25.4 / 96;

} // namespace

void TokfFRDrawView::Bind(TokfDrawRoutine routine, const TokfConstruction* position)
{
    DrawRoutine = std::move(routine);
    Position = position;
    Bound = true;
}

void TokfFRDrawView::DrawContent(QPainter& painter, const QRectF& rect) const
{
    // A bound frame with an empty routine draws nothing inside its border. The clip stops a sketch
    // from spilling onto neighbouring objects, and save/restore lift the clip again for the
    // objects drawn after this one.
    if (Bound) {
        if (DrawRoutine) {
            painter.save();
            painter.setClipRect(rect, Qt::IntersectClip);
            DrawRoutine(painter, rect, Position);
            painter.restore();
        }
        return;
    }
    TReportFont face;
    face.Bold = true;
    const QFont font = face.ToQFont();
    const QFontMetricsF metrics(font);
    // The text is measured so its box can be centred in the frame. TextDontClip lets a placeholder
    // wider than a small frame still show in full.
    const QSizeF text(metrics.horizontalAdvance(Placeholder), metrics.height());
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::red);
    painter.drawText(QRectF(rect.left() + (rect.width() - text.width()) / 2, rect.top() + (rect.height() - text.height()) / 2,
                            text.width(), text.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Placeholder);
    painter.restore();
}

void DrawPositionSketch(QPainter& canvas, const QRectF& rect, const TokfConstruction* position)
{
    if (!position)
        return;
    canvas.save();
    canvas.translate(rect.topLeft());
    // After this scale one unit is one screen pixel, so the 1-pixel pen and the 11-pixel font come
    // out at their on-screen size.
    canvas.scale(CanvasPerPixel, CanvasPerPixel);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    canvas.setFont(font);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    // This is the frame's size in pixels, truncated. With CanvasPerMm canvas units to the
    // millimetre, a frame 60 mm wide gives 60 * 96 / 25.4 = 226.77, so 226 pixels.
    const QRect pixels(0, 0, static_cast<int>(rect.width() / CanvasPerPixel), static_cast<int>(rect.height() / CanvasPerPixel));
    DrawConstruction(canvas, *position, pixels, 0, DefaultSketchOptions());
    canvas.restore();
}

TokfFRDrawObject::TokfFRDrawObject()
{
    TReportObjectKind kind;
    kind.Tag = TokfFRDrawView::KindName;
    kind.BaseName = TokfFRDrawView::BaseName;
    kind.Hint = QStringLiteral("Вставить эскиз створки");
    kind.Icon = SketchToolImage();
    kind.Create = [] {
        auto view = std::make_unique<TokfFRDrawView>();
        view->Geometry = QRectF(0, 0, 60, 45);
        return std::unique_ptr<TReportView>(std::move(view));
    };
    TReportObjectKinds::Register(std::move(kind));
}

TokfFRDrawObject::~TokfFRDrawObject()
{
    // The kind is removed by the same tag it was registered with in the constructor.
    TReportObjectKinds::Unregister(TokfFRDrawView::KindName);
}

QImage SketchToolImage()
{
    // The image is filled transparent, so only the drawn window shows on the palette.
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    painter.setBrush(QColor(0xdd, 0xee, 0xff));
    painter.drawRect(3, 3, 18, 18);
    painter.drawLine(12, 3, 12, 21);
    // The opening symbols of the two sashes.
    painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1));
    painter.drawLine(4, 4, 11, 12);
    painter.drawLine(11, 12, 4, 20);
    painter.drawLine(20, 4, 13, 12);
    painter.drawLine(13, 12, 20, 20);
    return image;
}
