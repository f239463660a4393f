/*
 * Supplies the default behaviour of the report object base. Reading refuses every attribute and
 * any text that is not blank; writing, compiling and preparing do nothing. Drawing paints the
 * fill, then the kind's own content, then the frame sides.
 */
#include "platform/report/report_view.h"

#include <QPainter>

#include "platform/report/report_error.h"

bool TReportView::ReadAttribute(const QString&, const QString&)
{
    return false;
}

void TReportView::ReadText(const QString& text)
{
    // Blank text, such as the indentation between tags, is accepted.
    if (!text.trimmed().isEmpty())
        throw TReportSyntaxError(QStringLiteral("у объекта «%1» не бывает текста").arg(Kind()));
}

void TReportView::WriteAttributes(QXmlStreamWriter&) const {}

void TReportView::Compile(const QString&) {}

void TReportView::Prepare(TReportEvaluator&) {}

std::unique_ptr<TReportView> TReportView::SplitAt(double cut)
{
    // The returned part starts at the top of the rest of the band and takes the height below the
    // cut. Example: top 5, bottom 40, cut 25 leaves this object at 5..25 and returns 0..15.
    std::unique_ptr<TReportView> rest = Clone();
    rest->Geometry = QRectF(Geometry.left(), 0, Geometry.width(), Geometry.bottom() - cut);
    Geometry.setBottom(cut);
    return rest;
}

void TReportView::Draw(QPainter& painter) const
{
    const QRectF rect = ToCanvas(Geometry);
    // The fill comes first so content draws over it, and a fully transparent fill is not painted.
    if (TakesFill() && Fill.isValid() && Fill.alpha() > 0)
        painter.fillRect(rect, Fill);
    DrawContent(painter, rect);
    // The frame is drawn last, over the content.
    if (!Frame.Any())
        return;
    QPen pen(Frame.Color, ToCanvas(Frame.Width));
    // Square caps extend each side by half the pen width, so adjacent sides meet at the corners.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (Frame.Left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (Frame.Top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (Frame.Right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (Frame.Bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void TReportView::DrawContent(QPainter&, const QRectF&) const {}
