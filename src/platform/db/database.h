#pragma once

#include <QSqlDatabase>
#include <QString>

#include "foundation/error.h"
#include "platform/db/field_def.h"

class QSqlError;

// Where a database lives: a SQLite file, or a PostgreSQL server named by a URL
// ("postgresql://user@host:5432/diravir?sslmode=require"). The URL never carries a password: the
// client library finds it in ~/.pgpass or PGPASSWORD.
struct TDatabaseUrl
{
    QString User;
    QString Host;
    int Port = 5432;
    QString Name;
    QString Options; // the URL's parameters for the client library: "sslmode=require;..."

    // "host:port/db", the way messages name the server.
    QString Place() const;
    // TError on a URL that is not "postgresql://" (or "postgres://"), lacks a database name or
    // carries a password.
    static TDatabaseUrl Parse(const QString& url);
    static bool IsUrl(const QString& text);
};

enum class TDatabaseEngine { Sqlite, Postgres };

// One database connection reached through Qt SQL. The alias is the name under which the system
// knows the database (OMDB_Catalog, ...); the connection is closed when created.
// A PostgreSQL connection that was lost is opened again by the next use of Handle(); until it is
// back, failures say "Нет связи с сервером базы данных host:port/db".
class TDatabase
{
public:
    explicit TDatabase(QString alias);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    const QString& Alias() const { return AliasName; }
    // The file, or the server's place for a PostgreSQL database.
    const QString& FilePath() const { return Path; }
    // A lost PostgreSQL connection still counts: the next use tries it again.
    bool Connected() const { return Db.isValid() && (Db.isOpen() || Broken); }
    TDatabaseEngine Engine() const { return Kind; }
    // The last statement found the server out of reach; the next use of Handle() reconnects.
    bool ConnectionLost() const { return Broken; }
    // The last failure was a write the file could not take (a full disk, a size limit): going on
    // with more writes only fails again.
    bool OutOfRoom() const { return WriteFailed; }

    // Opens the file; a missing file fails unless `create` is true. WAL journal and a busy
    // timeout let two running copies share one file. Fails with TError naming the file.
    void Open(const QString& filePath, bool create);
    // Connects to a PostgreSQL database; fails with TError naming the server.
    void OpenUrl(const QString& url);
    void Close();

    // The connection, opened again first when it was lost.
    QSqlDatabase& Handle();

    // The error of a statement as the TError to raise; a lost PostgreSQL connection gives the
    // no-connection message and is opened again at the next use; a file that could not grow says
    // so and names the file.
    TError Failure(const QSqlError& error);
    // Copies what the write-ahead log holds into the SQLite file and empties the log, so that a
    // long run of writes needs the room of the rows, not twice that. Nothing on PostgreSQL; a
    // reader that holds the log back only delays this to the next call.
    void Checkpoint();
    // Whether tables may be read from the file by a connection of their own: an SQLite file with
    // no transaction of ours open, whose rows that connection would not see.
    bool DirectlyReadable() const;
    // Tables of at least minRows rows are kept in the file as snapshots of their columns too and
    // read from those (see TSqliteReader): for a catalogue, read at every start and seldom changed.
    void KeepColumnSnapshots(int minRows) { SnapshotRows = minRows; }
    int ColumnSnapshotRows() const { return SnapshotRows; }

    bool HasTable(const QString& name);
    QStringList Columns(const QString& table);
    // Creates the table with its indexes when the store lacks it.
    void EnsureTable(const TTableDef& def);
    void Exec(const QString& sql);

    void BeginTransaction();
    void Commit();
    void Rollback();

    static QString Quote(const QString& name);
    QString SqlType(TFieldType type) const;

private:
    bool IsConnectionFailure(const QSqlError& error);
    bool IsWriteFailure(const QSqlError& error) const;
    TError OpenFailure(const QString& filePath, const QString& engineText) const;
    QString NoConnection() const;

    TDatabaseEngine Kind = TDatabaseEngine::Sqlite;
    TDatabaseUrl Url;
    bool Broken = false;
    bool WriteFailed = false;
    QString AliasName;
    QString ConnectionName;
    QString Path;
    QSqlDatabase Db;
    bool InTransaction = false;
    int SnapshotRows = 0;
};
