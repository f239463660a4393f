/*
 * Builds the report list's SQL, reads the Report table and turns stored template references into
 * file paths. ReportTemplatePath resolves a stored FileName, and RegisteredReports reads rows in
 * table order. FindReportTemplate uses both of them: it tries a name as a file, then as a file of
 * the report folder, then as the name of a row, in that order.
 */
#include "reports/report_list.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "foundation/error.h"
#include "model/order_files.h"
#include "platform/db/database.h"

QStringList ReportListSql(int group, bool showAll)
{
    // The group is formatted into the text as an integer, so it needs no quoting. "USE = 1" keeps
    // only the offered rows unless all of them are to be shown.
    QStringList sql{QStringLiteral("SELECT *"), QStringLiteral("FROM \":OMDB_Report:Report.db\" T"),
                    QStringLiteral("WHERE"), QStringLiteral("T.\"Group\" = %1").arg(group)};
    if (!showAll)
        sql << QStringLiteral("AND") << QStringLiteral("USE = 1");
    return sql;
}

QString ReportTemplatePath(const QString& fileName, const QString& reportDir)
{
    const QString stored = fileName.trimmed();
    // A blank name, or one that leaves the report folder, gives an empty path. Callers treat an
    // empty path as a file that is not there.
    if (stored.isEmpty() || ReferenceLeavesOrdersFolder(stored))
        return {};
    return LocateStoredFile(stored.startsWith(QLatin1Char('%')) ? OrderFilePath(stored, reportDir) : stored);
}

std::vector<TReportEntry> RegisteredReports(TDatabase& reportDb, int group)
{
    std::vector<TReportEntry> rows;
    QSqlQuery q(reportDb.Handle());
    QString sql =
        QStringLiteral("SELECT \"Name\", \"FileName\", \"Default\", \"Copies\", \"Group\", \"USE\" FROM \"Report\"");
    if (group != 0)
        sql += QStringLiteral(" WHERE \"Group\" = %1").arg(group);
    // ORDER BY rowid keeps the rows in table order. A failing query throws TError carrying the
    // database's message.
    if (!q.exec(sql + QStringLiteral(" ORDER BY rowid")))
        throw TError(QStringLiteral("Ошибка чтения списка отчетов\r\n(%1)").arg(q.lastError().text()));
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                        q.value(4).toInt(), q.value(5).toInt()});
    return rows;
}

// A template named by its file, by a file of the report folder or by its row in the report list.
QString FindReportTemplate(const QString& name, const QString& reportDir, TDatabase& reportDb)
{
    if (QFileInfo(name).isFile())
        return name;
    // The "%" prefix makes the name relative to the report folder, so "Счет.frx" becomes
    // "%Счет.frx". An empty result fails isFile and falls through to the next step.
    if (const QString inFolder = ReportTemplatePath(QLatin1Char('%') + name, reportDir); QFileInfo(inFolder).isFile())
        return inFolder;
    for (const TReportEntry& row : RegisteredReports(reportDb))
        if (row.Name.compare(name, Qt::CaseInsensitive) == 0) {
            const QString path = ReportTemplatePath(row.FileName, reportDir);
            if (!QFileInfo(path).isFile())
                throw TError(QStringLiteral("Невозможно найти файл отчета!\r\nФайл: %1.")
                                 .arg(path.isEmpty() ? row.FileName : path));
            return path;
        }
    throw TError(QStringLiteral("Отчет «%1» не найден: это не файл шаблона и не название из списка отчетов").arg(name));
}
