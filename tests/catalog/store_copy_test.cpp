#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "catalog/catalog_import.h"
#include "catalog/catalog_schema.h"
#include "catalog/data_module.h"
#include "catalog/store_copy.h"
#include "foundation/error.h"
#include "support/test_database.h"

namespace {

// A configuration's root with the small catalogue and a registry of the numbers given, the one
// before the last deleted again so that the row numbers have a gap.
class StoreCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TTestDatabase::Postgres())
            GTEST_SKIP() << "the stores are copied onto PostgreSQL";
        ASSERT_TRUE(Dir.isValid());
        ImportCatalog(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min"), Dir.filePath(QStringLiteral("Catalog")));
        TDM dm;
        dm.ConnectRegistry(Dir.filePath(QStringLiteral("Server/Registry")));
        dm.ConnectReport(Dir.filePath(QStringLiteral("Report")));
        TTable& t = dm.T_OrderList;
        t.Open();
        for (const char* no : {"N1", "N2", "N3"}) {
            t.Append();
            t.FieldByName(QStringLiteral("No")).SetAsString(QString::fromLatin1(no));
            t.Post();
        }
        ASSERT_TRUE(t.Locate(QStringLiteral("No"), QStringLiteral("N2")));
        t.Delete();
    }

    // Number and row number of each registry row on the server.
    static QStringList Registry(const QString& url)
    {
        TDM dm;
        dm.ConnectRegistry(url);
        TTable& t = dm.T_OrderList;
        t.Open();
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << QStringLiteral("%1#%2").arg(t.FieldByName(QStringLiteral("No")).AsString()).arg(t.Bookmark());
        return rows;
    }

    static qint64 Count(const QString& place, const QString& table)
    {
        TDatabase db(QStringLiteral("COUNT"));
        if (TDatabaseUrl::IsUrl(place))
            db.OpenUrl(place);
        else
            db.Open(place, false);
        QSqlQuery q(db.Handle());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(TDatabase::Quote(table))) && q.next());
        return q.value(0).toLongLong();
    }

    QTemporaryDir Dir;
    TTestDatabase Server;
};

} // namespace

TEST_F(StoreCopy, MovesEveryStoreKeepingRowNumbersAndRefusesAFilledTargetUnlessForced)
{
    CopyStores(Dir.path(), Server.Url(), false);
    EXPECT_EQ(Registry(Server.Url()), QStringList({"N1#1", "N3#3"}));
    const QString catalog = Dir.filePath(QStringLiteral("Catalog/") + QString::fromLatin1(CatalogStoreFile));
    for (const TTableDef& def : CatalogTableDefs())
        EXPECT_EQ(Count(Server.Url(), def.Name), Count(catalog, def.Name)) << def.Name.toStdString();
    {
        // Rows added on the server are numbered after the copied ones.
        TDM dm;
        dm.Connect(Server.Url(), Server.Url(), Server.Url());
        EXPECT_TRUE(dm.OpenCatalogTables());
        dm.T_OrderList.Open();
        dm.T_OrderList.Append();
        dm.T_OrderList.FieldByName(QStringLiteral("No")).SetAsString(QStringLiteral("N4"));
        dm.T_OrderList.Post();
    }
    EXPECT_EQ(Registry(Server.Url()), QStringList({"N1#1", "N3#3", "N4#4"}));

    EXPECT_THROW(CopyStores(Dir.path(), Server.Url(), false), TError);
    EXPECT_EQ(Registry(Server.Url()), QStringList({"N1#1", "N3#3", "N4#4"}));
    CopyStores(Dir.path(), Server.Url(), true);
    EXPECT_EQ(Registry(Server.Url()), QStringList({"N1#1", "N3#3"}));
}

// A row the server refuses halfway leaves the target as it was: the catalogue copied before it
// is gone again.
TEST_F(StoreCopy, AFailureHalfwayLeavesTheTargetEmpty)
{
    TDatabase registry(QStringLiteral("SOURCE"));
    registry.Open(Dir.filePath(QStringLiteral("Server/Registry/") + QString::fromLatin1(RegistryStoreFile)), false);
    // SQLite keeps text in a number column; PostgreSQL refuses it.
    registry.Exec(QStringLiteral("UPDATE \"OrderLst\" SET \"Currency\" = 'x' WHERE \"No\" = 'N3'"));
    EXPECT_THROW(CopyStores(Dir.path(), Server.Url(), false), TError);
    EXPECT_EQ(Count(Server.Url(), QStringLiteral("OrderLst")), 0);
    EXPECT_EQ(Count(Server.Url(), QStringLiteral("Catalog")), 0);
}
