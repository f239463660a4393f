#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Whether poppler-utils' pdftotext is installed (see SKIP_OR_FAIL_WITHOUT for its absence).
inline bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text pdftotext reads from the PDF, pages ended by form feeds. Empty for a PDF whose
// letters were drawn as shapes: a test reading text must fail on that, not skip.
inline QString PdfToText(const QString& pdf, const QStringList& options = {QStringLiteral("-layout")})
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), QStringList(options) << pdf << QStringLiteral("-"));
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
