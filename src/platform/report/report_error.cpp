/*
 * Composes the text of report template errors. The text gives the template's name when it is
 * known, the line and column when they are positive, and the place in parentheses, then a line
 * break and the detail. TReportError keeps the detail and the line apart from the composed
 * message, and TReportCancelled carries a fixed message.
 */
#include "platform/report/report_error.h"

namespace {

QString Compose(const QString& templateName, int line, int column, const QString& place, const QString& detail)
{
    QString text = templateName.isEmpty() ? QStringLiteral("Шаблон отчета")
                                          : QStringLiteral("Шаблон отчета «%1»").arg(templateName);
    if (line > 0)
        text += QStringLiteral(", строка %1").arg(line);
    if (column > 0)
        text += QStringLiteral(", столбец %1").arg(column);
    if (!place.isEmpty())
        text += QStringLiteral(" (%1)").arg(place);
    return text + QStringLiteral(":\r\n") + detail;
}

} // namespace

TReportError::TReportError(const QString& templateName, int line, int column, const QString& place,
                           const QString& detail)
    : TError(Compose(templateName, line, column, place, detail)), DetailText(detail), SourceLine(line)
{
}

TReportCancelled::TReportCancelled() : TError(QStringLiteral("Подготовка отчета прервана")) {}
