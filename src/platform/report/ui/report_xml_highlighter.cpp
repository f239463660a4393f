/*
 * Colours a template's text one line at a time. The expression, tag and attribute passes run in
 * that order, and each later setFormat overrides an earlier one on the same characters. The
 * comment pass runs last and so covers everything inside a comment. The InComment block state
 * carries an unclosed comment over to the following lines.
 */
#include "platform/report/ui/report_xml_highlighter.h"

#include <QRegularExpression>

namespace {

QTextCharFormat Colour(const QColor& color, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(color);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

enum TState { Plain = 0, InComment = 1 };

} // namespace

TReportXmlHighlighter::TReportXmlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TReportXmlHighlighter::highlightBlock(const QString& text)
{
    // tag matches "<name" or "</name" and a closing ">" or "/>". attribute captures the name and a
    // value in double or single quotes. expression runs from "[" to the next "]", or to the end of
    // the line when that bracket is missing.
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z_][\\w.-]*|/?>"));
    static const QRegularExpression attribute(QStringLiteral("([A-Za-z_][\\w.-]*)\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    static const QRegularExpression expression(QStringLiteral("\\[[^\\]]*\\]?"));
    static const QRegularExpression commentEnd(QStringLiteral("-->"));
    static const QTextCharFormat tagFormat = Colour(QColor(0x00, 0x33, 0x99), true);
    static const QTextCharFormat nameFormat = Colour(QColor(0x99, 0x33, 0x00));
    static const QTextCharFormat valueFormat = Colour(QColor(0x00, 0x80, 0x00));
    static const QTextCharFormat expressionFormat = Colour(QColor(0x80, 0x00, 0x80), true);
    static const QTextCharFormat commentFormat = Colour(Qt::gray);

    // Outside tags, bracketed parts are expressions of memo texts.
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), expressionFormat);
    }
    // Because tags are coloured after expressions, a bracket inside a tag name takes the tag
    // colour. Because attributes come later still, a bracketed part inside a quoted value takes
    // the value colour.
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), tagFormat);
    }
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(static_cast<int>(m.capturedStart(1)), static_cast<int>(m.capturedLength(1)), nameFormat);
        setFormat(static_cast<int>(m.capturedStart(2)), static_cast<int>(m.capturedLength(2)), valueFormat);
    }
    // Comments, possibly over several lines.
    setCurrentBlockState(Plain);
    // A line following an unclosed comment is commented from its first character. Otherwise the
    // search starts at the first "<!--".
    qsizetype start = previousBlockState() == InComment ? 0 : text.indexOf(QLatin1String("<!--"));
    while (start >= 0) {
        const auto end = commentEnd.match(text, start);
        qsizetype length = 0;
        // For "a <!-- b --> c", start is 2 and the match ends at 12, so 10 characters are greyed.
        // Without a "-->", the rest of the line is greyed and the next line continues the comment.
        if (end.hasMatch()) {
            length = end.capturedEnd() - start;
        } else {
            setCurrentBlockState(InComment);
            length = text.size() - start;
        }
        setFormat(static_cast<int>(start), static_cast<int>(length), commentFormat);
        // The search resumes after the comment just coloured, so several comments on one line are
        // each found.
        start = text.indexOf(QLatin1String("<!--"), start + length);
    }
}
