/*
 * Gives each store test its own PostgreSQL database when DIRAVIR_TEST_PG_URL is set, and does
 * nothing on SQLite. The constructor creates the database over an admin connection to the server
 * URL and derives the test's URL from it. The destructor drops the database, forcing off any
 * sessions still attached.
 */
#include "support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "platform/db/database.h"

namespace {
QString ServerUrl() { return qEnvironmentVariable("DIRAVIR_TEST_PG_URL"); }

QString WithDatabase(const QString& name)
{
    QUrl url(ServerUrl());
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}
} // namespace

bool TTestDatabase::Postgres() { return !ServerUrl().isEmpty(); }

TTestDatabase::TTestDatabase()
{
    if (!Postgres())
        return;
    static QAtomicInt counter;
    // Process id, a per-process counter and a random number keep names apart, both across
    // executables running at once and within one: pid 4321, the first database and random 57 give
    // t4321_0_57.
    Name = QStringLiteral("t%1_%2_%3")
               .arg(QCoreApplication::applicationPid())
               .arg(counter.fetchAndAddRelaxed(1))
               .arg(QRandomGenerator::global()->bounded(1000000));
    Admin(QStringLiteral("CREATE DATABASE %1").arg(Name));
    DatabaseUrl = WithDatabase(Name);
}

TTestDatabase::~TTestDatabase()
{
    if (Name.isEmpty())
        return;
    // A failed drop is reported as a test failure, so no exception leaves the destructor.
    try {
        Admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Name));
    } catch (const TError& e) {
        ADD_FAILURE() << e.what();
    }
}

void TTestDatabase::DropConnections() const
{
    Admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'").arg(Name));
}

void TTestDatabase::Admin(const QString& sql) const
{
    TDatabase admin(QStringLiteral("TEST_ADMIN"));
    admin.OpenUrl(ServerUrl());
    admin.Exec(sql);
}
