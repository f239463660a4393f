/*
 * Prepares a server database for the catalogue and copies into it the rows of up to three SQLite
 * store files (catalogue, order registry, report list). AllTables names every table definition
 * involved. InitDatabase and CopyStores both create these tables in the target, calling
 * EnsureTable. CopyStores first finds the stores, then checks every table to be copied before
 * anything is written, and finally copies them all inside one transaction. CopyTable keeps each
 * row's rowid and then moves the target's rowid sequence past the highest copied value.
 */
#include "catalog/store_copy.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

#include "catalog/catalog_schema.h"
#include "foundation/error.h"
#include "platform/db/database.h"

namespace {

// Catalogue tables come first, then the order list, then the report list. Tables are created in
// this order.
std::vector<const TTableDef*> AllTables()
{
    std::vector<const TTableDef*> defs;
    for (const TTableDef& def : CatalogTableDefs())
        defs.push_back(&def);
    defs.push_back(&OrderListTableDef());
    defs.push_back(&ReportTableDef());
    return defs;
}

// The store file in the folder itself or where a configuration's root keeps it; empty when none.
QString FindStore(const QString& folder, const char* file, const QString& rootSub)
{
    // For folder "/cfg", file "f" and rootSub "Catalog", the function checks "/cfg/f" first, then
    // "/cfg/Catalog/f". The first regular file wins; a directory with that name does not count.
    const QDir dir(folder);
    for (const QString& path : {dir.filePath(QString::fromLatin1(file)), dir.filePath(rootSub + QLatin1Char('/') + QString::fromLatin1(file))})
        if (QFileInfo(path).isFile())
            return path;
    return QString();
}

// Throws the database's failure when the count query fails or returns no row.
qint64 RowCount(TDatabase& db, const QString& table)
{
    QSqlQuery q(db.Handle());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(TDatabase::Quote(table))) || !q.next())
        throw db.Failure(q.lastError());
    return q.value(0).toLongLong();
}

// Copies the rows of one table with their row numbers; the number of rows.
qint64 CopyTable(TDatabase& from, TDatabase& to, const TTableDef& def, bool force)
{
    // Only columns that are both in the definition and in the source table are copied. Matching
    // ignores case, and the definition's spelling is used. Columns the source lacks are left out
    // of the INSERT, so they take the target's default.
    const QStringList present = from.Columns(def.Name);
    QStringList cols;
    for (const TFieldDef& f : def.Fields)
        if (present.contains(f.Name, Qt::CaseInsensitive))
            cols << TDatabase::Quote(f.Name);
    const QString table = TDatabase::Quote(def.Name);
    // The delete runs inside the caller's transaction, so a later failure restores the old rows.
    if (force)
        to.Exec(QStringLiteral("DELETE FROM %1").arg(table));

    QSqlQuery read(from.Handle());
    read.setForwardOnly(true);
    // rowid is selected first, so value index 0 is the rowid and indexes 1 to cols.size() follow
    // the column list. That is why the bind loop below runs up to and including cols.size().
    if (!read.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(cols.join(QStringLiteral(", ")), table)))
        throw from.Failure(read.lastError());
    QSqlQuery write(to.Handle());
    // There is one placeholder per column plus one for rowid; three columns give four "?".
    QStringList marks(cols.size() + 1, QStringLiteral("?"));
    if (!write.prepare(QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                           .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        throw to.Failure(write.lastError());
    qint64 rows = 0;
    while (read.next()) {
        for (int c = 0; c <= cols.size(); ++c)
            write.bindValue(c, read.value(c));
        if (!write.exec())
            throw to.Failure(write.lastError());
        ++rows;
    }
    // A forward-only read also stops on an error, and this check tells that case apart from the
    // end of the rows.
    if (read.lastError().isValid())
        throw from.Failure(read.lastError());
    // Rows added later are numbered after the copied ones.
    to.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), COALESCE(MAX(rowid), 0) + 1, false) FROM %1")
                .arg(table));
    // With setval's third argument false, the next generated rowid is exactly MAX+1. If 57 was the
    // highest copied rowid, the next insert gets 58; an empty table starts at 1.
    return rows;
}

} // namespace

// Only tables the database does not have yet are created and logged. Existing tables are left
// untouched and are not mentioned. The last log line names the database.
QStringList InitDatabase(const QString& url)
{
    TDatabase db(QStringLiteral("OMDB_Init"));
    db.OpenUrl(url);
    QStringList log;
    for (const TTableDef* def : AllTables()) {
        if (db.HasTable(def->Name))
            continue;
        db.EnsureTable(*def);
        log << QStringLiteral("создана таблица %1").arg(def->Name);
    }
    log << QStringLiteral("база данных %1 готова").arg(db.FilePath());
    return log;
}

QStringList CopyStores(const QString& folder, const QString& url, bool force,
                       const std::function<void(const QString&)>& progress)
{
    struct TStore
    {
        QString Path;
        std::vector<const TTableDef*> Tables;
    };
    std::vector<const TTableDef*> catalog;
    for (const TTableDef& def : CatalogTableDefs())
        catalog.push_back(&def);
    // Each store kind carries its file path (empty when not found) and the tables it may hold.
    const TStore stores[] = {
        {FindStore(folder, CatalogStoreFile, QStringLiteral("Catalog")), catalog},
        {FindStore(folder, RegistryStoreFile, QStringLiteral("Server/Registry")), {&OrderListTableDef()}},
        {FindStore(folder, ReportStoreFile, QStringLiteral("Report")), {&ReportTableDef()}}};
    // The copy is refused when none of the three stores is found, before the target is even
    // opened.
    if (std::all_of(std::begin(stores), std::end(stores), [](const TStore& s) { return s.Path.isEmpty(); }))
        throw TError(QStringLiteral("В папке %1 нет ни каталога, ни реестра заказов, ни списка отчетов").arg(folder));

    TDatabase to(QStringLiteral("OMDB_CopyTarget"));
    to.OpenUrl(url);
    // The tables are created in the target first, because RowCount below queries every table that
    // will be copied.
    for (const TTableDef* def : AllTables())
        to.EnsureTable(*def);

    // Which tables move, and a refusal before anything is written.
    std::vector<std::pair<std::unique_ptr<TDatabase>, std::vector<const TTableDef*>>> sources;
    // In this checking pass, a table missing from a store is skipped without a message. Any
    // non-empty target table without force throws here, before the transaction starts. Sources
    // stay open in `sources` for the copy.
    for (const TStore& store : stores) {
        if (store.Path.isEmpty())
            continue;
        auto from = std::make_unique<TDatabase>(QStringLiteral("OMDB_CopySource"));
        from->Open(store.Path, false);
        std::vector<const TTableDef*> tables;
        for (const TTableDef* def : store.Tables) {
            if (!from->HasTable(def->Name))
                continue;
            if (!force && RowCount(to, def->Name) > 0)
                throw TError(QStringLiteral("Таблица %1 в базе данных %2 не пуста; чтобы заменить ее данные, укажите --force")
                                 .arg(def->Name, to.FilePath()));
            tables.push_back(def);
        }
        sources.emplace_back(std::move(from), std::move(tables));
    }

    QStringList log;
    // Every table is copied in this one transaction. Any exception rolls it back and is rethrown,
    // so the log comes back only after a commit.
    to.BeginTransaction();
    try {
        for (auto& [from, tables] : sources)
            for (const TTableDef* def : tables) {
                if (progress)
                    progress(def->Name);
                const qint64 rows = CopyTable(*from, to, *def, force);
                log << QStringLiteral("%1: строк %2 из %3").arg(def->Name).arg(rows).arg(from->FilePath());
                // The copied rows get their folded keys; rows that share one are named.
                for (const QStringList& spellings : to.EnsureTable(*def))
                    log << QStringLiteral("%1: ключ в разном регистре букв: %2")
                               .arg(def->Name, spellings.join(QStringLiteral(", ")));
            }
        to.Commit();
    } catch (...) {
        to.Rollback();
        throw;
    }
    return log;
}
