/*
 * Parses, writes and draws the line object. Reading maps the color, pen-width and style attributes
 * onto the fields. Writing emits only the values that differ from a default-constructed line.
 * Drawing strokes the diagonal of the object's box.
 */
#include "platform/report/shape_views.h"

#include <QPainter>
#include <QXmlStreamWriter>

#include "platform/report/report_error.h"

// Returns true once it takes a value and false for any name it does not handle; a style other than
// solid, dash or dot throws TReportSyntaxError with the rejected text.
bool TLineView::ReadAttribute(const QString& name, const QString& value)
{
    if (name == QLatin1String("color")) {
        Color = ReportAttr::Color(value);
    } else if (name == QLatin1String("pen-width")) {
        PenWidth = ReportAttr::Length(value);
    } else if (name == QLatin1String("style")) {
        const QString v = value.trimmed().toLower();
        if (v == QLatin1String("solid"))
            Style = Qt::SolidLine;
        else if (v == QLatin1String("dash"))
            Style = Qt::DashLine;
        else if (v == QLatin1String("dot"))
            Style = Qt::DotLine;
        else
            throw TReportSyntaxError(QStringLiteral("стиль линии: solid, dash или dot, а не «%1»").arg(value));
    } else {
        return false;
    }
    return true;
}

void TLineView::WriteAttributes(QXmlStreamWriter& writer) const
{
    // A default line is the baseline, so attributes equal to it are left out; solid is the default
    // style, so it is never written.
    const TLineView plain;
    if (Color != plain.Color)
        writer.writeAttribute(QStringLiteral("color"), ReportAttr::ColorText(Color));
    if (PenWidth != plain.PenWidth)
        writer.writeAttribute(QStringLiteral("pen-width"), ReportAttr::NumberText(PenWidth));
    if (Style == Qt::DashLine)
        writer.writeAttribute(QStringLiteral("style"), QStringLiteral("dash"));
    else if (Style == Qt::DotLine)
        writer.writeAttribute(QStringLiteral("style"), QStringLiteral("dot"));
}

void TLineView::DrawContent(QPainter& painter, const QRectF& rect) const
{
    // The pen width is given in mm and converted to canvas units; flat caps end the stroke exactly
    // at the two corners instead of running past them by half the pen width.
    QPen pen(Color, ToCanvas(PenWidth), Style);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(rect.topLeft(), rect.bottomRight());
}
