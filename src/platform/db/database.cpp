/*
 * Wraps one named Qt SQL connection to either a SQLite file or a PostgreSQL server, chosen by Open
 * or OpenUrl and undone by Close. Queries reach the connection through Handle, which reopens a
 * PostgreSQL session marked Broken. Failure turns engine errors into user messages and sets Broken
 * or WriteFailed, so the next Handle call reconnects. InTransaction follows begin, commit and
 * rollback and holds checkpoints off. Schema helpers create tables and indexes with types and case
 * rules suited to the engine.
 */
#include "platform/db/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Shared by all instances, so every connection name is distinct in Qt's registry of connections,
// which is keyed by name.
QAtomicInt ConnectionCounter;

// SQLite's primary result codes for a write the file could not take.
constexpr int SqliteIoError = 10;
constexpr int SqliteFull = 13;

// Prefers the driver's own message, falling back to Qt's text when the driver gave none.
QString EngineText(const QSqlError& e)
{
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.trimmed();
}

bool IsPostgresScheme(const QString& scheme)
{
    return scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres");
}
} // namespace

bool TDatabaseUrl::IsUrl(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

TDatabaseUrl TDatabaseUrl::Parse(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const auto bad = [&](const QString& why) {
        return TError(QStringLiteral("Неверный адрес базы данных \"%1\": %2").arg(text, why));
    };
    // The scheme is lowercased before the check, matching IsUrl's case-insensitive prefix test.
    if (!url.isValid() || !IsPostgresScheme(url.scheme().toLower()))
        throw bad(QStringLiteral("ожидается postgresql://пользователь@сервер:порт/база"));
    if (!url.password().isEmpty())
        throw bad(QStringLiteral("пароль не хранится в адресе, укажите его в ~/.pgpass или PGPASSWORD"));
    TDatabaseUrl out;
    out.User = url.userName();
    // No host means localhost and no port means 5432. The path loses its leading slash, so /stock
    // names the database stock and /a/b is refused.
    out.Host = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
    out.Port = url.port(5432);
    out.Name = url.path().mid(1);
    if (out.Name.isEmpty() || out.Name.contains(QLatin1Char('/')))
        throw bad(QStringLiteral("не указана база данных"));
    QStringList options;
    // Query items pass on as driver options: ?sslmode=require&application_name=x becomes
    // sslmode=require;application_name=x.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password"))
            throw bad(QStringLiteral("пароль не хранится в адресе, укажите его в ~/.pgpass или PGPASSWORD"));
        options << key + QLatin1Char('=') + value;
    }
    out.Options = options.join(QLatin1Char(';'));
    return out;
}

QString TDatabaseUrl::Place() const { return QStringLiteral("%1:%2/%3").arg(Host).arg(Port).arg(Name); }

TDatabase::TDatabase(QString alias) : AliasName(std::move(alias))
{
    // The counter is global across aliases, so two databases aliased stock get different suffixes,
    // such as stock#3 and stock#4.
    ConnectionName = QStringLiteral("%1#%2").arg(AliasName).arg(ConnectionCounter.fetchAndAddRelaxed(1));
}

TDatabase::~TDatabase() { Close(); }

namespace {
// What the engine's "unable to open database file" means for the user: the file's folder, where
// the engine keeps its journal beside the file, must exist and take new files.
QString OpenFailureHint(const QString& filePath)
{
    const QFileInfo file(filePath);
    const QFileInfo folder(file.absolutePath());
    const QString place = QDir::toNativeSeparators(folder.absoluteFilePath());
    // The checks go from the folder's existence to its write right to the file's own flag. The
    // first that fails is reported, and an empty hint means none failed.
    if (!folder.isDir())
        return QStringLiteral("папка %1 не найдена").arg(place);
    if (!folder.isWritable())
        return QStringLiteral("нет права записи в папку %1: база данных ведет рядом с файлом свой журнал. "
                              "Дайте право записи в папку или укажите другую папку")
            .arg(place);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("файл доступен только для чтения, снимите с него запрет записи");
    return {};
}
} // namespace

void TDatabase::Open(const QString& filePath, bool create)
{
    // Closes first, so the connection name is free for addDatabase and no earlier state survives.
    Close();
    Kind = TDatabaseEngine::Sqlite;
    // Without create, a missing file is an error here instead of being created empty by the
    // engine.
    if (!create && !QFileInfo::exists(filePath))
        throw TError(QStringLiteral("Файл базы данных не найден: %1").arg(filePath));
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
    Db.setDatabaseName(filePath);
    Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!Db.open()) {
        const QString text = EngineText(Db.lastError());
        // Closing before throwing leaves no half-open connection registered under the name.
        Close();
        throw OpenFailure(filePath, text);
    }
    // Set before the check below; Close clears it again if the check fails.
    Path = filePath;
    // A read-only folder refuses WAL; the database is still readable then.
    QSqlQuery q(Db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    // A file that is no database shows itself only at the first read.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString text = EngineText(q.lastError());
        // The query is released before Close so it no longer holds the connection being removed.
        q = QSqlQuery();
        Close();
        throw OpenFailure(filePath, text);
    }
}

TError TDatabase::OpenFailure(const QString& filePath, const QString& engineText) const
{
    // The message gives the alias and native path, then any folder or file hint, then the engine's
    // text on its own line.
    QString text =
        QStringLiteral("Ошибка подключения к базе данных %1 (%2)").arg(AliasName, QDir::toNativeSeparators(filePath));
    if (const QString hint = OpenFailureHint(filePath); !hint.isEmpty())
        text += QStringLiteral(": ") + hint;
    return TError(text + QStringLiteral("\r\n(%1)").arg(engineText));
}

void TDatabase::OpenUrl(const QString& url)
{
    Close();
    Kind = TDatabaseEngine::Postgres;
    Url = TDatabaseUrl::Parse(url);
    Db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ConnectionName);
    // An invalid handle here means the QPSQL driver could not be loaded.
    if (!Db.isValid()) {
        Close();
        throw TError(QStringLiteral("Нет драйвера PostgreSQL (QPSQL) для базы данных %1").arg(AliasName));
    }
    Db.setHostName(Url.Host);
    Db.setPort(Url.Port);
    Db.setDatabaseName(Url.Name);
    Db.setUserName(Url.User);
    // A server that does not answer is reported instead of hanging the window; one that goes away
    // later (a switched-off machine, a pulled cable) is noticed within a minute or so, not after the
    // system's two hours of silence on the connection.
    QString options = QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=30;keepalives_interval=10;keepalives_count=3");
    // User options follow the defaults in the same option string.
    if (!Url.Options.isEmpty())
        options += QLatin1Char(';') + Url.Options;
    Db.setConnectOptions(options);
    if (!Db.open()) {
        const QString text = EngineText(Db.lastError());
        Close();
        throw TError(QStringLiteral("%1\r\n(%2)").arg(NoConnection(), text));
    }
    // Path holds host:port/name for messages, where a SQLite connection holds the file.
    Path = Url.Place();
    // Quiet notices ("relation already exists, skipping") are no news for the user.
    QSqlQuery(Db).exec(QStringLiteral("SET client_min_messages = warning"));
}

QString TDatabase::NoConnection() const
{
    return QStringLiteral("Нет связи с сервером базы данных %1").arg(Url.Place());
}

QSqlDatabase& TDatabase::Handle()
{
    // Only a PostgreSQL connection marked by Failure is reopened. If reopening fails, Broken stays
    // set and the next call tries again.
    if (Broken && Kind == TDatabaseEngine::Postgres) {
        Db.close();
        if (!Db.open())
            throw TError(QStringLiteral("%1\r\n(%2)").arg(NoConnection(), EngineText(Db.lastError())));
        Broken = false;
        // The new session starts with default settings, so the notice level is lowered again.
        QSqlQuery(Db).exec(QStringLiteral("SET client_min_messages = warning"));
    }
    return Db;
}

bool TDatabase::IsConnectionFailure(const QSqlError& error)
{
    if (Kind != TDatabaseEngine::Postgres)
        return false;
    // Native codes here are SQLSTATE strings, and their first characters name the class.
    const QString code = error.nativeErrorCode();
    // 08: connection exceptions; 57P: the server shut down or ended this session.
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
        return true;
    if (!code.isEmpty())
        return false;
    // The client library reports a broken connection without a state code: ask the server.
    QSqlQuery probe(Db);
    // A working SELECT 1 means the connection is fine and the error was something else.
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // 25P02 means the session is alive but inside a failed transaction, so that is no lost
    // connection either; any other failure of the probe is.
    return probe.lastError().nativeErrorCode() != QLatin1String("25P02"); // in a failed transaction
}

bool TDatabase::IsWriteFailure(const QSqlError& error) const
{
    if (Kind != TDatabaseEngine::Sqlite)
        return false;
    bool number = false;
    // The native code is the extended result code, and its low byte is the primary code: 266
    // becomes 10 and counts as an I/O error. A non-numeric code leaves number false.
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == SqliteFull || code == SqliteIoError);
}

TError TDatabase::Failure(const QSqlError& error)
{
    // A lost connection is flagged so that Handle reconnects; WriteFailed is left as it was.
    if (IsConnectionFailure(error)) {
        Broken = true;
        return TError(QStringLiteral("%1\r\n(%2)").arg(NoConnection(), EngineText(error)));
    }
    // Recomputed for every other error, so it also clears after an unrelated failure.
    WriteFailed = IsWriteFailure(error);
    if (WriteFailed) {
        const QString file = QDir::toNativeSeparators(Path);
        // A file held to a size limit fails its writes as the full disk does; both want room.
        return TError(QStringLiteral("Не удалось записать в файл базы данных %1: нет места на диске или файл достиг "
                                     "предельного размера. Освободите место и повторите.\r\n(%2)")
                          .arg(file, EngineText(error)));
    }
    return TError(EngineText(error));
}

void TDatabase::Checkpoint()
{
    if (Kind != TDatabaseEngine::Sqlite || !Db.isOpen() || InTransaction)
        return;
    // TRUNCATE also shrinks the write-ahead log to zero bytes once its pages are copied back.
    QSqlQuery(Db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void TDatabase::Close()
{
    Broken = false;
    if (Db.isValid()) {
        Db.close();
        // The member copy is dropped before removeDatabase, so this object no longer refers to the
        // connection being removed.
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(ConnectionName);
    }
    Path.clear();
    InTransaction = false;
    SnapshotRows = 0;
}

bool TDatabase::HasTable(const QString& name)
{
    // Both engines match the table name without regard to case; a failed query counts as no table.
    QSqlQuery q(Handle());
    if (Kind == TDatabaseEngine::Postgres)
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                 "AND lower(table_name) = lower(?)"));
    else
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

QStringList TDatabase::Columns(const QString& table)
{
    QStringList names;
    if (Kind == TDatabaseEngine::Postgres) {
        QSqlQuery q(Handle());
        q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                 "AND lower(table_name) = lower(?) ORDER BY ordinal_position"));
        q.addBindValue(table);
        if (!q.exec())
            throw Failure(q.lastError());
        // The rowid column that EnsureTable adds on PostgreSQL is left out, so both engines list
        // the same fields.
        while (q.next())
            if (const QString name = q.value(0).toString(); name != QLatin1String("rowid"))
                names.append(name);
        return names;
    }
    // On SQLite the record of an unknown table is empty, so the result is an empty list rather
    // than an error.
    const QSqlRecord rec = Handle().record(table);
    for (int i = 0; i < rec.count(); ++i)
        names.append(rec.fieldName(i));
    return names;
}

QString TDatabase::Quote(const QString& name)
{
    // Doubles embedded quotes: a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString TDatabase::SqlType(TFieldType type) const
{
    const bool pg = Kind == TDatabaseEngine::Postgres;
    // Dates are kept as text, money and decimals as floating point, and every other type as an
    // integer.
    switch (type) {
    case TFieldType::Text:
    case TFieldType::Memo:
    case TFieldType::Date: return QStringLiteral("TEXT");
    case TFieldType::Decimal:
    case TFieldType::Money: return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    default: return pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    }
}

void TDatabase::EnsureTable(const TTableDef& def)
{
    // An existing table is left as it is, indexes included; only a missing table gets its columns
    // and indexes here.
    if (HasTable(def.Name))
        return;
    QStringList cols;
    for (const auto& f : def.Fields)
        cols.append(Quote(f.Name) + QLatin1Char(' ') + SqlType(f.Type));
    // SQLite numbers every row itself; on PostgreSQL the same number is a column of its own, so
    // that a row is addressed alike on both.
    if (Kind == TDatabaseEngine::Postgres)
        cols.append(QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    // Two copies of the program may create a new store at the same moment.
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(Quote(def.Name), cols.join(QStringLiteral(", "))));
    for (const auto& index : def.Indexes) {
        QStringList fields;
        for (const auto& f : index.Fields) {
            const int at = def.FieldIndex(f);
            // A case-insensitive index uses lower() on PostgreSQL, for text fields only, and
            // COLLATE NOCASE on SQLite.
            if (!index.CaseInsensitive)
                fields.append(Quote(f));
            else if (Kind == TDatabaseEngine::Postgres)
                fields.append(at >= 0 && IsTextType(def.Fields[at].Type) ? QStringLiteral("lower(%1)").arg(Quote(f)) : Quote(f));
            else
                fields.append(Quote(f) + QStringLiteral(" COLLATE NOCASE"));
        }
        // Index names take the table as prefix: the primary index of Items is Items_PK, and it
        // alone is UNIQUE.
        const QString name = def.Name + QLatin1Char('_') + (index.Primary ? QStringLiteral("PK") : index.Name);
        Exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                 .arg(index.Primary ? QStringLiteral("UNIQUE ") : QString(), Quote(name), Quote(def.Name),
                      fields.join(QStringLiteral(", "))));
    }
}

void TDatabase::Exec(const QString& sql)
{
    QSqlQuery q(Handle());
    if (!q.exec(sql))
        throw Failure(q.lastError());
}

void TDatabase::BeginTransaction()
{
    // Goes through Handle, so a broken PostgreSQL session is reopened before the transaction
    // begins.
    if (!Handle().transaction())
        throw Failure(Db.lastError());
    InTransaction = true;
}

void TDatabase::Commit()
{
    if (!Db.commit())
        throw Failure(Db.lastError());
    InTransaction = false;
}

void TDatabase::Rollback()
{
    // The rollback's result is ignored; the flag is cleared either way.
    Db.rollback();
    InTransaction = false;
}

bool TDatabase::DirectlyReadable() const
{
    // Needs Connected(), no pending transaction and the SQLite driver with a real file path; an
    // in-memory database has no file to read.
    return Connected() && !InTransaction && Db.driverName() == QLatin1String("QSQLITE") && !Path.isEmpty() &&
           Path != QLatin1String(":memory:");
}
