#pragma once

#include <QString>

// The engine the store tests run on. The test command runs them once on SQLite and once more
// beside a throwaway PostgreSQL server (scripts/with-postgres.sh), which it names in
// DIRAVIR_TEST_PG_URL; then each TTestDatabase is a database of its own on that server, made
// for one test and dropped after it, so that tests running at once never meet.
class TTestDatabase
{
public:
    TTestDatabase();
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    static bool Postgres();
    // The database's URL; empty on SQLite.
    const QString& Url() const { return DatabaseUrl; }
    // The URL where the test runs on PostgreSQL, else the folder.
    QString Place(const QString& folder) const { return DatabaseUrl.isEmpty() ? folder : DatabaseUrl; }
    // Ends every other session on the database, as a server restart would.
    void DropConnections() const;

private:
    void Admin(const QString& sql) const;

    QString Name;
    QString DatabaseUrl;
};
