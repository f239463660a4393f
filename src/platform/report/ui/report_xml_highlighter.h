#pragma once

#include <QSyntaxHighlighter>

// Colours a template's text: element names, attribute names and values, comments, and the
// [expression] parts of memo texts.
class TReportXmlHighlighter : public QSyntaxHighlighter
{
public:
    explicit TReportXmlHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};
