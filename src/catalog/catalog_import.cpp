/*
 * Loads a folder of catalogue tables, each a Paradox file or a CSV file, into a newly built SQLite
 * store that replaces Catalog.sqlite only after every table has gone in. ImportCatalog picks one
 * source file per schema table. For each table it creates the table and hands a TTableWriter to
 * ImportParadox or ImportCsv. Those two read the records; the writer maps source columns onto
 * schema columns by name, converts each value with Convert and inserts it through one prepared
 * statement. All tables go in within one transaction on a separate file, which is renamed over the
 * old store at the end, and a failure at any step removes that file.
 */
#include "catalog/catalog_import.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "catalog/catalog_schema.h"
#include "foundation/error.h"
#include "platform/db/csv.h"
#include "platform/db/database.h"
#include "platform/db/paradox_table.h"

namespace {
// A file in the folder whose name equals `name` in any letter case.
QString FindFile(const QDir& dir, const QString& name)
{
    // Takes the first directory entry that matches. With two names that differ only in case, the
    // one listed first wins. An empty string means no match, and callers test for it with isEmpty.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

// The columns by which the engine finds rows: a table without them loads, and every look-up in
// it comes back empty. The keys of the indexes, or the looked-up column of a table without one.
QStringList KeyColumns(const TTableDef& def)
{
    // Only primary indexes and case-sensitive secondary ones count. For SysColor the primary key
    // gives ID and System, and the case-insensitive SysIndex adds nothing, so both columns must be
    // present in its source. Auto-numbered fields are left out because the writer fills them
    // itself.
    QStringList keys;
    for (const TIndexDef& index : def.Indexes)
        if (index.Primary || !index.CaseInsensitive)
            for (const QString& field : index.Fields) {
                const int c = def.FieldIndex(field);
                if (c >= 0 && def.Fields[c].Type != TFieldType::AutoInc && !keys.contains(field))
                    keys << field;
            }
    // The fallback names the tables that the schema defines with no index (Currency, PriceGrp,
    // SysProp, SysProf, Material). Any other table whose indexes give no key gets an empty list,
    // and no column is demanded.
    if (keys.isEmpty()) {
        static const QHash<QString, QStringList> lookedUp = {
            {QStringLiteral("Currency"), {QStringLiteral("ID")}},
            {QStringLiteral("PriceGrp"), {QStringLiteral("GroupID")}},
            {QStringLiteral("SysProp"), {QStringLiteral("ID")}},
            {QStringLiteral("SysProf"), {QStringLiteral("SchlSysID"), QStringLiteral("FurnSysID")}},
            {QStringLiteral("Material"), {QStringLiteral("ID")}},
        };
        keys = lookedUp.value(def.Name);
    }
    return keys;
}

// Converts one source value to the stored form of a column; the error text says why not.
std::optional<QVariant> Convert(const TFieldDef& f, const QVariant& v, QString& error)
{
    // Null and empty text both become a stored null, whatever the column type, so an empty CSV
    // cell never fails a conversion.
    if (v.isNull())
        return QVariant();
    const bool fromText = v.typeId() == QMetaType::QString;
    const QString text = fromText ? v.toString() : QString();
    if (fromText && text.isEmpty())
        return QVariant();
    switch (f.Type) {
    case TFieldType::Text:
    case TFieldType::Memo: {
        QString s = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : v.toString();
        // The limit counts the UTF-16 units of the QString. A Size of zero or less sets no limit,
        // and Memo columns have none.
        if (f.Type == TFieldType::Text && f.Size > 0 && s.size() > f.Size) {
            error = QStringLiteral("текст длиннее %1 знаков").arg(f.Size);
            return std::nullopt;
        }
        return s;
    }
    case TFieldType::Date: {
        // Paradox gives QDate or QDateTime values and CSV gives text, which must be exactly
        // year-month-day after trimming. Either way the date is stored as yyyy-MM-dd text.
        QDate d = v.typeId() == QMetaType::QDate ? v.toDate()
                  : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                       : QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            error = QStringLiteral("неверная дата \"%1\" (нужно гггг-мм-дд)").arg(v.toString());
            return std::nullopt;
        }
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    case TFieldType::Logical: {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        // Only the exact strings 1 and 0 pass, so true, yes or 2 are errors rather than being read
        // as true.
        const QString t = fromText ? text.trimmed() : v.toString();
        if (t == QLatin1String("1") || t == QLatin1String("0"))
            return t.toInt();
        error = QStringLiteral("неверное логическое значение \"%1\" (нужно 1 или 0)").arg(t);
        return std::nullopt;
    }
    default: break;
    }
    bool ok = false;
    // Every remaining type (integers, decimals, money, auto numbers) goes through a double. Text
    // is trimmed first, so " 12 " reads as 12.
    double d = fromText || v.typeId() == QMetaType::QString ? text.trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok && !fromText && v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().toDouble(&ok);
    // Infinity and NaN are refused here, before rounding or the range check could turn them into a
    // number.
    if (!ok || !std::isfinite(d)) {
        error = QStringLiteral("\"%1\" не число").arg(v.toString());
        return std::nullopt;
    }
    // Decimal and money values are rounded, not refused. With two decimals, 3.14159 becomes
    // round(314.159) / 100 = 3.14, and money always keeps four places.
    if (f.Type == TFieldType::Decimal || f.Type == TFieldType::Money) {
        const double scale = std::pow(10.0, f.Type == TFieldType::Money ? 4 : f.Decimals);
        return std::round(d * scale) / scale;
    }
    // Any other numeric column must hold a whole value. Text such as 2.0 passes, because its
    // double equals its floor.
    if (d != std::floor(d)) {
        error = QStringLiteral("\"%1\" не целое число").arg(v.toString());
        return std::nullopt;
    }
    // A 16-bit column takes -32768 to 32767, and every other integer type takes the 32-bit range,
    // so 40000 in a 16-bit column fails here.
    const double limit = f.Type == TFieldType::Int16 ? 32767.0 : 2147483647.0;
    if (d > limit || d < -limit - 1) {
        error = QStringLiteral("%1 вне допустимого диапазона").arg(v.toString());
        return std::nullopt;
    }
    return static_cast<qint64>(d);
}

// Rows of one source table mapped onto the schema's columns.
class TTableWriter
{
public:
    // Prepares one INSERT that names every schema column in schema order, so each Add must bind
    // exactly one value per column, in that order. A failing prepare throws before any row is
    // read.
    TTableWriter(TDatabase& db, const TTableDef& def) : Db(db), Def(def)
    {
        QStringList cols, marks;
        for (const auto& f : def.Fields) {
            cols.append(TDatabase::Quote(f.Name));
            marks.append(QStringLiteral("?"));
        }
        Insert = QSqlQuery(db.Handle());
        if (!Insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(TDatabase::Quote(def.Name), cols.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", ")))))
            throw TError(Insert.lastError().text());
        // Auto numbers start at 1 for each column; only the entries of auto-numbered columns are
        // used later.
        AutoNext.assign(static_cast<size_t>(def.Fields.size()), 1);
    }

    // Maps the source columns; returns the ones the schema does not know. `where` names the file.
    QStringList MapColumns(const QStringList& names, const QString& where)
    {
        // For each source column position, Source holds the schema column index, or -1. It is
        // rebuilt on every call.
        QStringList unknown;
        Source.clear();
        for (const QString& n : names) {
            // Names are trimmed before matching, but an unknown name is reported as it was given.
            const int c = Def.FieldIndex(n.trimmed());
            Source.push_back(c);
            if (c < 0)
                unknown.append(n);
        }
        // A missing key column throws for the whole table instead of becoming a warning.
        for (const QString& key : KeyColumns(Def))
            if (std::find(Source.begin(), Source.end(), Def.FieldIndex(key)) == Source.end())
                throw TError(QStringLiteral("%1: нет ключевого столбца %2").arg(where, key));
        return unknown;
    }

    // `where` names the file and row for messages.
    void Add(const QList<QVariant>& values, const QString& where)
    {
        // Columns the source lacks stay null in row. More values than header columns is an error
        // here; fewer are accepted, because ImportCsv refuses short rows before they arrive.
        std::vector<QVariant> row(static_cast<size_t>(Def.Fields.size()));
        if (values.size() > static_cast<qsizetype>(Source.size()))
            throw TError(QStringLiteral("%1: значений больше, чем столбцов в заголовке").arg(where));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const int c = Source[static_cast<size_t>(i)];
            // Values of unknown columns are dropped without conversion.
            if (c < 0)
                continue;
            QString error;
            const auto v = Convert(Def.Fields[c], values[i], error);
            if (!v)
                throw TError(QStringLiteral("%1, столбец %2: %3").arg(where, Def.Fields[c].Name, error));
            row[static_cast<size_t>(c)] = *v;
        }
        for (size_t c = 0; c < row.size(); ++c) {
            const TFieldDef& f = Def.Fields[static_cast<qsizetype>(c)];
            // Example: rows numbered 5, empty, 3 give 5 (next becomes 6), then 6 (next becomes 7),
            // then 3 (next stays 7).
            if (f.Type == TFieldType::AutoInc) {
                // A row without its number gets the next one, as the store numbers new rows.
                if (row[c].isNull())
                    row[c] = AutoNext[c];
                AutoNext[c] = std::max(AutoNext[c], row[c].toLongLong() + 1);
            }
            // Every column gets a positional value even when it is empty. A null is bound with a
            // type: text for text and date columns, double for the rest.
            if (row[c].isNull())
                Insert.addBindValue(QVariant(QMetaType(IsTextType(f.Type) || f.Type == TFieldType::Date
                                                           ? QMetaType::QString
                                                           : QMetaType::Double)));
            else
                Insert.addBindValue(row[c]);
        }
        // The database's own error text is passed on, so a refusal by the store names the file and
        // row.
        if (!Insert.exec())
            throw TError(QStringLiteral("%1: %2").arg(where, Insert.lastError().databaseText()));
        // Count is read after the table finishes, for the report line.
        ++Count;
    }

    int Count = 0;

private:
    TDatabase& Db;
    const TTableDef& Def;
    QSqlQuery Insert;
    std::vector<int> Source;
    std::vector<qint64> AutoNext;
};

void ImportCsv(const QString& path, TTableWriter& writer, TImportReport& report, const QString& table)
{
    // Reads the whole file into memory for TCsvReader. The first record is the header, and every
    // later row must reach its cell count.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    TCsvReader reader(file.readAll(), QDir::toNativeSeparators(path));
    QStringList cells;
    if (!reader.Next(cells))
        throw TError(QStringLiteral("%1: нет строки заголовка").arg(reader.FileName()));
    const qsizetype columns = cells.size();
    for (const QString& u : writer.MapColumns(cells, reader.FileName()))
        report.Warnings.append(QStringLiteral("%1: неизвестный столбец %2 пропущен").arg(table, u));
    // Starting from the header's own line ending means a file that is only a header line without a
    // line break is refused too.
    bool ended = reader.RecordEndedWithLineBreak();
    while (reader.Next(cells)) {
        // ended is updated before the blank-line skip, so a skipped last line still decides
        // whether the file ended with a line break.
        ended = reader.RecordEndedWithLineBreak();
        if (cells.size() == 1 && cells.first().isEmpty())
            continue; // a blank line, such as the last line of many editors
        const QString where = QStringLiteral("%1, строка %2").arg(reader.FileName()).arg(reader.Line());
        // A row short of values is a row cut off, or one whose values moved into other columns.
        if (cells.size() < columns)
            throw TError(QStringLiteral("%1: значений меньше, чем столбцов в заголовке (%2 из %3)").arg(where).arg(cells.size()).arg(columns));
        // The cells go in as text; Convert turns them into the column's type.
        QList<QVariant> values(cells.begin(), cells.end());
        writer.Add(values, where);
    }
    // Every line of a whole file ends with a line break: without one the file may have been cut
    // inside its last value, which would go in shortened.
    if (!ended)
        throw TError(QStringLiteral("%1, строка %2: строка не завершена переводом строки (файл обрезан?)")
                         .arg(reader.FileName())
                         .arg(reader.Line()));
}

void ImportParadox(const QString& path, int codepage, TTableWriter& writer, TImportReport& report, const QString& table)
{
    // Paradox records arrive typed and complete, so only Add's check for extra values and
    // Convert's checks apply.
    TParadoxTable source(path, codepage);
    QStringList names;
    for (const auto& f : source.Fields())
        names.append(f.Name);
    for (const QString& u : writer.MapColumns(names, QDir::toNativeSeparators(path)))
        report.Warnings.append(QStringLiteral("%1: неизвестный столбец %2 пропущен").arg(table, u));
    for (int r = 0; r < source.RecordCount(); ++r) {
        QList<QVariant> values = source.Record(r);
        // Time values become HH:mm:ss text first, because Convert has no case for a time type.
        for (QVariant& v : values)
            if (v.typeId() == QMetaType::QTime)
                v = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        // Records are numbered from 1 in messages.
        writer.Add(values, QStringLiteral("%1, запись %2").arg(QDir::toNativeSeparators(path)).arg(r + 1));
    }
}
} // namespace

TImportReport ImportCatalog(const QString& fromDir, const QString& toDir, int codepage, const TImportProgress& progress,
                            TMissingTables missing)
{
    const QDir from(fromDir);
    const QString folder = QDir::toNativeSeparators(fromDir);
    if (!from.exists())
        throw TError(QStringLiteral("Папка %1 не найдена").arg(folder));
    struct TSource { const TTableDef* Def; QString Path; bool Paradox; };
    std::vector<TSource> sources;
    TImportReport report;
    // Sources are gathered in the schema's table order, which is also the order of import and of
    // the progress numbers. The whole folder is checked before anything is written.
    for (const auto& def : CatalogTableDefs()) {
        const QString db = FindFile(from, def.Name + QStringLiteral(".db"));
        const QString csv = FindFile(from, def.Name + QStringLiteral(".csv"));
        // Which of two differing files holds the catalogue cannot be known.
        if (!db.isEmpty() && !csv.isEmpty())
            throw TError(QStringLiteral("В папке %1 таблица %2 есть и в файле %3, и в файле %4: оставьте один из них")
                             .arg(folder, def.Name, QFileInfo(db).fileName(), QFileInfo(csv).fileName()));
        if (!db.isEmpty())
            sources.push_back({&def, db, true});
        else if (!csv.isEmpty())
            sources.push_back({&def, csv, false});
        else
            report.Missing.append(def.FileName);
    }
    // Having no table at all fails even in Report mode. Missing lists the schema's file names,
    // such as FrnArt.DB.
    if (sources.empty())
        throw TError(QStringLiteral("В папке %1 нет таблиц каталога").arg(folder));
    if (!report.Missing.isEmpty() && missing == TMissingTables::Refuse)
        throw TError(QStringLiteral("В папке %1 нет таблиц каталога: %2 (нужен файл .DB или .csv каждой)")
                         .arg(folder, report.Missing.join(QStringLiteral(", "))));

    QDir().mkpath(toDir);
    const QString target = QDir(toDir).filePath(QString::fromLatin1(CatalogStoreFile));
    const QString building = target + QStringLiteral(".new");
    // Removes the half-built store together with each side file SQLite may keep beside it. It runs
    // before building, so no leftover file is reused, and again after any failure.
    const auto removeBuilding = [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(building + suffix);
    };
    removeBuilding();
    {
        TDatabase db(QStringLiteral("OMDB_CatalogImport"));
        try {
            db.Open(building, true);
            // In DELETE journal mode the journal is gone after the commit, so only the single file
            // has to be renamed; a write-ahead log beside it would not follow the rename.
            db.Exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            // One transaction covers all tables, so a rollback leaves no partial table in the file
            // even before the file is removed.
            db.BeginTransaction();
            for (size_t i = 0; i < sources.size(); ++i) {
                const TSource& s = sources[i];
                if (progress)
                    progress(s.Def->Name, static_cast<int>(i), static_cast<int>(sources.size()));
                db.EnsureTable(*s.Def);
                // Each table gets its own writer, because the prepared statement and the auto
                // numbers belong to one table definition.
                TTableWriter writer(db, *s.Def);
                if (s.Paradox)
                    ImportParadox(s.Path, codepage, writer, report, s.Def->Name);
                else
                    ImportCsv(s.Path, writer, report, s.Def->Name);
                report.Tables.append(QStringLiteral("%1: %2").arg(s.Def->Name).arg(writer.Count));
                ++report.Imported;
            }
            db.Commit();
            db.Close();
        } catch (...) {
            // On any exception the transaction is rolled back, the connection closed and the file
            // removed, and the original exception is rethrown unchanged.
            db.Rollback();
            db.Close();
            removeBuilding();
            throw;
        }
    }
    // The old store's journal files belong to the old contents; the rename itself is atomic.
    std::error_code ec;
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    // The error_code form of rename reports failure through ec instead of throwing, and the paths
    // go through QFile::encodeName.
    std::filesystem::rename(QFile::encodeName(building).toStdString(), QFile::encodeName(target).toStdString(), ec);
    // On failure the old store stays as it was and the new file is removed.
    if (ec) {
        removeBuilding();
        throw TError(QStringLiteral("Не удалось заменить %1: %2")
                         .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(ec.message().c_str())));
    }
    return report;
}

// A folder needs import only when it lacks the store and holds at least one Paradox .db table; CSV
// files alone never count. A folder with both Catalog.sqlite and FrnArt.DB gives false, because
// the store is checked first.
bool CatalogNeedsImport(const QString& catalogDir)
{
    const QDir dir(catalogDir);
    if (QFileInfo::exists(dir.filePath(QString::fromLatin1(CatalogStoreFile))))
        return false;
    for (const auto& def : CatalogTableDefs())
        if (!FindFile(dir, def.Name + QStringLiteral(".db")).isEmpty())
            return true;
    return false;
}
