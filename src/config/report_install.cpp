/*
 * Installs shipped report templates and a logo into a configuration's folders without overwriting
 * anything already there. InstallReportTemplates checks the list file's header and copies every
 * picture in the source folder. Then, for each listed template, it copies the file and inserts a
 * Report row unless its upper-cased, "%"-prefixed name is already registered. Both install
 * functions return one log line per action taken. ShippedReportsDir finds the source folder by
 * probing candidate locations relative to the executable and the current folder.
 */
#include "config/report_install.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "config/ini_file.h"
#include "foundation/error.h"
#include "platform/db/csv.h"
#include "platform/db/database.h"

namespace {

// A target that exists is kept untouched, so running again only adds what is missing. The owner
// write bit is set on the new copy so the user can edit it even when the source was read-only.
void CopyNew(const QString& from, const QString& to, QStringList& log)
{
    if (QFileInfo::exists(to))
        return;
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))
        throw TError(QStringLiteral("Не удалось скопировать %1 в %2").arg(from, to));
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    log << QStringLiteral("скопирован %1").arg(QFileInfo(to).fileName());
}

// Names come back upper-cased so the membership test in InstallReportTemplates ignores letter
// case. A failing query raises TError.
QStringList RegisteredFiles(TDatabase& reportDb)
{
    QStringList files;
    QSqlQuery q(reportDb.Handle());
    if (!q.exec(QStringLiteral("SELECT \"FileName\" FROM \"Report\"")))
        throw TError(QStringLiteral("Ошибка чтения списка отчетов\r\n(%1)").arg(q.lastError().text()));
    while (q.next())
        files << q.value(0).toString().toUpper();
    return files;
}

} // namespace

QStringList InstallReportTemplates(const QString& folder, const QString& reportDir, TDatabase& reportDb)
{
    const QDir source(folder);
    QFile listFile(source.filePath(QStringLiteral("reports.csv")));
    if (!listFile.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Не удалось прочитать %1").arg(listFile.fileName()));
    TCsvReader reader(listFile.readAll(), listFile.fileName());
    QStringList cells;
    // The header must match exactly, in this order and letter case. An empty list file fails here
    // too.
    if (!reader.Next(cells) || cells != QStringList({"Name", "FileName", "Default", "Copies", "Group", "USE"}))
        throw TError(QStringLiteral("%1: ожидается заголовок Name,FileName,Default,Copies,Group,USE").arg(listFile.fileName()));

    QStringList log;
    // Pictures first: templates name them relative to their own folder.
    for (const QString& picture : source.entryList({"*.png", "*.jpg", "*.bmp"}, QDir::Files))
        CopyNew(source.filePath(picture), QDir(reportDir).filePath(picture), log);

    // Read once. Each new registration is appended, so a template listed twice is inserted only
    // once.
    QStringList known = RegisteredFiles(reportDb);
    while (reader.Next(cells)) {
        if (cells.size() != 6)
            throw TError(QStringLiteral("%1, строка %2: ожидается 6 полей").arg(listFile.fileName()).arg(reader.Line()));
        const QString file = cells.at(1);
        CopyNew(source.filePath(file), QDir(reportDir).filePath(file), log);
        // E.g. file "Invoice.frf" gives "%INVOICE.FRF", which is compared with the upper-cased
        // registered names and is also stored upper-cased.
        const QString reference = (QLatin1Char('%') + file).toUpper();
        if (known.contains(reference))
            continue;
        QSqlQuery q(reportDb.Handle());
        q.prepare(QStringLiteral("INSERT INTO \"Report\" (\"Name\", \"FileName\", \"Default\", \"Copies\", \"Group\", \"USE\") "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        q.addBindValue(cells.at(0));
        q.addBindValue(reference);
        // Default, Copies, Group and USE are stored as integers. A cell that is no number becomes
        // 0.
        for (int i = 2; i < 6; ++i)
            q.addBindValue(cells.at(i).toInt());
        if (!q.exec())
            throw TError(QStringLiteral("Ошибка записи в список отчетов\r\n(%1)").arg(q.lastError().text()));
        known << reference;
        log << QStringLiteral("зарегистрирован отчет \"%1\"").arg(cells.at(0));
    }
    return log;
}

QStringList InstallReportLogo(const QString& folder, const QString& settingsFile, const QString& catalogDir)
{
    const QString logo = TIniFile(settingsFile).ReadString(QStringLiteral("Report"), QStringLiteral("Logo"), QString());
    // Only a name relative to the template folder can be copied across, so an absolute path or an
    // empty value gives an empty log.
    if (logo.isEmpty() || QDir::isAbsolutePath(logo))
        return {};
    const QString from = QDir(folder).filePath(logo);
    if (!QFileInfo(from).isFile())
        return {};
    QStringList log;
    CopyNew(from, QDir(catalogDir).filePath(logo), log);
    return log;
}

QString ShippedReportsDir()
{
    const QString app = QCoreApplication::applicationDirPath();
    // Candidates are tried in order and the first one holding reports.csv wins. canonicalPath
    // resolves the ".." steps.
    for (const QString& dir : {app + QStringLiteral("/../data/reports"), app + QStringLiteral("/../../data/reports"),
                               app + QStringLiteral("/../share/diravir/reports"), QDir::currentPath() + QStringLiteral("/data/reports")})
        if (QFileInfo::exists(dir + QStringLiteral("/reports.csv")))
            return QDir(dir).canonicalPath();
    return {};
}
