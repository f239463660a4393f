/*
 * Reads and writes a memo's template attributes, compiles its content into literal and expression
 * parts, and turns the evaluated text into lines that are already broken and measured for drawing.
 * Compile builds a TCompiled record (parts, font, a line height and ascent measured later) that
 * clones share and that Prepare, SetShownText and the measuring methods rely on; Prepare compiles
 * on demand when nothing was compiled yet. BreakLines keeps ShownLines and LineWidths
 * index-aligned, and TextTop, SafeCut, SplitAt and DrawContent all derive positions from the line
 * count times the line height. Geometry and Padding are in millimetres; line widths and drawing
 * are in canvas units.
 */
#include "platform/report/memo_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

#include "platform/report/report_error.h"

namespace {

Qt::Alignment ReadAlign(const QString& value)
{
    // Matching ignores case and surrounding blanks, so " Center " reads as center; any other word,
    // an empty one included, is a syntax error quoting the value as given.
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("left"))
        return Qt::AlignLeft;
    if (v == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (v == QLatin1String("right"))
        return Qt::AlignRight;
    throw TReportSyntaxError(QStringLiteral("выравнивание: left, center или right, а не «%1»").arg(value));
}

Qt::Alignment ReadVAlign(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("top"))
        return Qt::AlignTop;
    if (v == QLatin1String("center"))
        return Qt::AlignVCenter;
    if (v == QLatin1String("bottom"))
        return Qt::AlignBottom;
    throw TReportSyntaxError(QStringLiteral("вертикальное выравнивание: top, center или bottom, а не «%1»").arg(value));
}

// Flags are tested in this order, so anything without the centre or right flag, AlignLeft
// included, is written as left.
QString AlignText(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QString VAlignText(Qt::Alignment align)
{
    if (align & Qt::AlignVCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("top");
}

// Breaks one paragraph the way Qt lays it out, at word boundaries and, for a word longer than
// the line, anywhere.
// The widths (canvas units) go with the lines, so that drawing them aligned measures nothing.
void WrapParagraph(const QString& text, const QFont& font, double width, QStringList& lines, QList<double>& widths)
{
    // An empty paragraph is not measured and counts as zero width.
    const double natural = text.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(text);
    // A width of zero or less means no wrapping (BreakLines passes 0 when WordWrap is off), and a
    // paragraph that fits stays whole; an empty paragraph still yields one empty line, so blank
    // lines keep their place.
    if (width <= 0 || natural <= width) {
        lines << text;
        widths << natural;
        return;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each QTextLine gets the full width; the loop ends when the layout has no text left for
    // another line.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        // Blanks where the break fell are dropped from the shown text; the recorded width is the
        // one Qt reports for the line.
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        lines << piece;
        widths << line.naturalTextWidth();
    }
    layout.endLayout();
}

// Slack for rounding when a cut lands on a line boundary: (cut - top) / line = 2.9999999 still
// counts as 3 whole lines.
constexpr double Tolerance = 1e-6;

} // namespace

// An unknown name returns false and is left to the caller; a known name with a bad value throws
// from its reader.
bool TMemoView::ReadAttribute(const QString& name, const QString& value)
{
    if (name == QLatin1String("font"))
        Font = TReportFont::Parse(value);
    else if (name == QLatin1String("color"))
        Color = ReportAttr::Color(value);
    else if (name == QLatin1String("align"))
        Align = ReadAlign(value);
    else if (name == QLatin1String("valign"))
        VAlign = ReadVAlign(value);
    else if (name == QLatin1String("wrap"))
        WordWrap = ReportAttr::Boolean(value);
    else if (name == QLatin1String("format"))
        Format = value.trimmed();
    else if (name == QLatin1String("padding"))
        Padding = ReportAttr::Length(value);
    else
        return false;
    return true;
}

void TMemoView::WriteAttributes(QXmlStreamWriter& writer) const
{
    // A default-constructed memo supplies the defaults, so only attributes that differ from them
    // are written; Format is written whenever it is non-empty.
    const TMemoView plain;
    if (!(Font == plain.Font))
        writer.writeAttribute(QStringLiteral("font"), Font.ToText());
    if (Color != plain.Color)
        writer.writeAttribute(QStringLiteral("color"), ReportAttr::ColorText(Color));
    if (Align != plain.Align)
        writer.writeAttribute(QStringLiteral("align"), AlignText(Align));
    if (VAlign != plain.VAlign)
        writer.writeAttribute(QStringLiteral("valign"), VAlignText(VAlign));
    if (WordWrap != plain.WordWrap)
        writer.writeAttribute(QStringLiteral("wrap"), ReportAttr::BooleanText(WordWrap));
    if (!Format.isEmpty())
        writer.writeAttribute(QStringLiteral("format"), Format);
    if (Padding != plain.Padding)
        writer.writeAttribute(QStringLiteral("padding"), ReportAttr::NumberText(Padding));
}

void TMemoView::Compile(const QString&)
{
    // The format is checked before anything is built, so a bad format leaves the previous compiled
    // record in place.
    if (const QString fault = CheckReportFormat(Format); !fault.isEmpty())
        throw TReportSyntaxError(fault);
    // A fresh record replaces the old one whole, with its line height unmeasured again; clones
    // made earlier keep sharing the old record.
    auto compiled = std::make_shared<TCompiled>();
    compiled->Parts = ParseMemoText(Content, Format);
    // Any expression whose text contains PAGE in any case, TOTALPAGES included, marks the memo as
    // page-dependent for Reprepare.
    for (const TMemoPart& part : compiled->Parts)
        if (part.IsExpression && part.Expression.Text().contains(QLatin1String("PAGE"), Qt::CaseInsensitive))
            compiled->UsesPage = true;
    compiled->Font = Font.ToQFont();
    Compiled = std::move(compiled);
}

std::vector<TExpression> TMemoView::Expressions() const
{
    std::vector<TExpression> expressions;
    // Empty until compiled; literal parts are not listed.
    if (Compiled)
        for (const TMemoPart& part : Compiled->Parts)
            if (part.IsExpression)
                expressions.push_back(part.Expression);
    return expressions;
}

void TMemoView::Prepare(TReportEvaluator& evaluator)
{
    if (!Compiled)
        Compile({});
    QString text;
    for (const TMemoPart& part : Compiled->Parts)
        text += part.IsExpression ? FormatReportValue(evaluator.Evaluate(part.Expression), part.Format) : part.Literal;
    BreakLines(text);
}

void TMemoView::Reprepare(TReportEvaluator& evaluator)
{
    // Memos that do not mention PAGE keep the lines of their first preparation.
    if (Compiled && Compiled->UsesPage)
        Prepare(evaluator);
}

void TMemoView::SetShownText(const QString& text)
{
    // Text set in code needs only the font from the compiled record; Parts stays empty, so
    // Expressions returns nothing and Reprepare leaves the text alone.
    if (!Compiled) {
        Compiled = std::make_shared<TCompiled>();
        Compiled->Font = Font.ToQFont();
    }
    BreakLines(text);
}

void TMemoView::BreakLines(const QString& text)
{
    ShownLines.clear();
    LineWidths.clear();
    QString normal = text;
    // CR LF and a lone CR both become LF: "a\r\nb\rc" splits into three paragraphs.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    // Box width less padding on both sides: a 30 mm box with 0.5 mm padding wraps at ToCanvas(29).
    const double width = WordWrap ? ToCanvas(Geometry.width() - 2 * Padding) : 0;
    for (const QString& paragraph : paragraphs)
        WrapParagraph(paragraph, Compiled->Font, width, ShownLines, LineWidths);
}

double TMemoView::LineHeight() const
{
    if (!Compiled)
        return 0;
    // Measured once per compiled record, so clones sharing it share the result; the height is
    // stored in mm (line spacing divided by CanvasPerMm), while the ascent stays in canvas units
    // for placing baselines.
    if (Compiled->LineHeight < 0) {
        const QFontMetricsF metrics(Compiled->Font);
        Compiled->LineHeight = metrics.lineSpacing() / CanvasPerMm;
        Compiled->Ascent = metrics.ascent();
    }
    return Compiled->LineHeight;
}

double TMemoView::NeededHeight() const
{
    // No text, or a single empty line, keeps the box's designed height; otherwise 3 lines of 4 mm
    // with 0.5 mm padding need 13 mm.
    if (ShownLines.isEmpty() || (ShownLines.size() == 1 && ShownLines[0].isEmpty()))
        return Geometry.height();
    return ShownLines.size() * LineHeight() + 2 * Padding;
}

double TMemoView::TextTop() const
{
    // Vertical alignment moves text only when the box has room to spare; taller text starts right
    // below the top padding.
    const double room = Geometry.height() - 2 * Padding;
    const double text = ShownLines.size() * LineHeight();
    double offset = 0;
    if (room > text) {
        if (VAlign & Qt::AlignVCenter)
            offset = (room - text) / 2;
        else if (VAlign & Qt::AlignBottom)
            offset = room - text;
    }
    return Geometry.top() + Padding + offset;
}

double TMemoView::SafeCut(double cut) const
{
    const double line = LineHeight();
    if (line <= 0 || ShownLines.isEmpty())
        return cut;
    const double top = TextTop();
    const double textBottom = top + ShownLines.size() * line;
    // A cut below the last line, or at or above the box's top, is left as it is.
    if (cut >= textBottom - Tolerance || cut <= Geometry.top())
        return cut;
    const double fitting = std::floor((cut - top) / line + Tolerance);
    // Not even one line fits, so the cut goes to the box's top and the whole memo moves on.
    if (fitting < 1)
        return Geometry.top();
    // min keeps the adjusted cut from ever lying below the requested one.
    return std::min(cut, top + fitting * line);
}

std::unique_ptr<TReportView> TMemoView::SplitAt(double cut)
{
    const double line = LineHeight();
    const double top = TextTop();
    // With no measured line height every line stays above the cut.
    qsizetype keep = ShownLines.size();
    if (line > 0)
        keep = std::clamp<qsizetype>(static_cast<qsizetype>(std::floor((cut - top) / line + Tolerance)), 0,
                                     ShownLines.size());
    // The rest is a copy sharing the compiled record; its box starts at y 0 and is as tall as the
    // part below the cut.
    auto rest = std::unique_ptr<TMemoView>(new TMemoView(*this));
    rest->Geometry = QRectF(Geometry.left(), 0, Geometry.width(), Geometry.bottom() - cut);
    rest->ShownLines = ShownLines.mid(keep);
    rest->LineWidths = LineWidths.mid(keep);
    // Both halves become top-aligned, so their lines sit at the top padding of their new boxes
    // instead of being re-centred.
    rest->VAlign = Qt::AlignTop;
    ShownLines = ShownLines.mid(0, keep);
    LineWidths = LineWidths.mid(0, keep);
    Geometry.setBottom(cut);
    VAlign = Qt::AlignTop;
    return rest;
}

void TMemoView::DrawContent(QPainter& painter, const QRectF& rect) const
{
    if (ShownLines.isEmpty() || !Compiled)
        return;
    const double line = ToCanvas(LineHeight());
    const double pad = ToCanvas(Padding);
    const double textTop = ToCanvas(TextTop());
    const double room = rect.width() - 2 * pad;
    // Text that overflows its box is clipped; most text does not, and clipping costs.
    const bool overflows = textTop + static_cast<double>(ShownLines.size()) * line > rect.bottom() + pad / 2
                           || std::any_of(LineWidths.cbegin(), LineWidths.cend(), [room](double w) { return w > room; });
    painter.save();
    // The clip reaches half the padding beyond the box on each side and intersects any clip
    // already set.
    if (overflows)
        painter.setClipRect(rect.adjusted(-pad / 2, -pad / 2, pad / 2, pad / 2), Qt::IntersectClip);
    painter.setFont(Compiled->Font);
    painter.setPen(Color);
    // Lines are already broken and measured: each is drawn at its baseline without a layout.
    for (qsizetype i = 0; i < ShownLines.size(); ++i) {
        const double top = textTop + static_cast<double>(i) * line;
        // Lines are drawn top to bottom, so the first line starting below the rect ends the loop.
        if (top > rect.bottom())
            break;
        const QString& text = ShownLines[i];
        // An empty line takes its height through i but draws nothing.
        if (text.isEmpty())
            continue;
        double x = rect.left() + pad;
        if (Align & (Qt::AlignHCenter | Qt::AlignRight)) {
            // Uses the width stored by WrapParagraph: with room 100 and width 60 the slack is 40,
            // so x moves by 20 when centred and by 40 when right-aligned.
            const double slack = room - LineWidths.value(i);
            x += Align & Qt::AlignHCenter ? slack / 2 : slack;
        }
        // drawText places text at a baseline point, hence the stored ascent added to the line's
        // top.
        painter.drawText(QPointF(x, top + Compiled->Ascent), text);
    }
    painter.restore();
}
