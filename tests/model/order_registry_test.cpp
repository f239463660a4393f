#include <gtest/gtest.h>

#include <QDir>

#include "catalog/catalog_schema.h"
#include "foundation/error.h"
#include "foundation/ole_date.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/order_registry.h"
#include "support/catalog_fixture.h"

namespace {

class OrderRegistry : public TCatalogFixture
{
protected:
    void SetUp() override
    {
        TCatalogFixture::SetUp();
        SetOrdersFolder(QStringLiteral("/srv/Orders"));
    }
    void TearDown() override { SetOrdersFolder(QString()); }

    void Register(const QString& no, const QDate& date, const QString& file, const QString& previous = {})
    {
        TokfOrder order;
        order.No = no;
        order.Date = ToOleDate(date);
        order.Customer = QStringLiteral("Иванов");
        order.Currency = 2;
        RegisterOrder(order, file, previous);
    }
    TTable& Table() { return Dm.T_OrderList; }
    QStringList Column(const char* field)
    {
        Table().Open();
        const QStringList values = Stored(Table(), QString::fromLatin1(field));
        Table().Close();
        return values;
    }
};

TEST_F(OrderRegistry, FindsANumberInAnyLetterCaseWithItsDateAndLeavesTheTableAsItWas)
{
    EXPECT_EQ(RegistrationDate(QStringLiteral("A-1")), std::nullopt);
    EXPECT_FALSE(Table().Active()); // opened for the look-up only
    Register(QStringLiteral("A-1"), QDate(2026, 3, 4), QStringLiteral("/srv/Orders/A-1.kfo370"));
    Register(QStringLiteral("Б-2"), QDate(2026, 3, 5), QStringLiteral("/srv/Orders/Б-2.kfo370"));
    EXPECT_EQ(RegistrationDate(QStringLiteral("a-1")), QDate(2026, 3, 4));
    EXPECT_EQ(RegistrationDate(QStringLiteral("б-2")), QDate(2026, 3, 5));
    EXPECT_EQ(RegistrationDate(QString()), std::nullopt);

    // An open, filtered table keeps its filter and its row.
    Table().Open();
    Table().SetFilter(QStringLiteral("No='Б-2'"));
    Table().SetFiltered(true);
    EXPECT_EQ(RegistrationDate(QStringLiteral("A-1")), QDate(2026, 3, 4));
    EXPECT_TRUE(Table().Filtered());
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(Table().FieldByName(QStringLiteral("No")).AsString(), QStringLiteral("Б-2"));
}

TEST_F(OrderRegistry, WritesTheRowOfTheNumberOrOfTheNumberItHadBefore)
{
    Register(QStringLiteral("A-1"), QDate(2026, 3, 4), QStringLiteral("/srv/Orders/a-1.kfo370"));
    EXPECT_EQ(Column("OrderFile"), QStringList{QStringLiteral("%A-1.KFO370")});
    // The same number again (other case): its row is updated, not a second one added.
    Register(QStringLiteral("a-1"), QDate(2026, 3, 6), QStringLiteral("/elsewhere/a-1.kfo370"));
    EXPECT_EQ(Column("No"), QStringList{QStringLiteral("a-1")});
    EXPECT_EQ(Column("OrderFile"), QStringList{QStringLiteral("/ELSEWHERE/A-1.KFO370")});
    // Renumbered: the row of the previous number follows.
    Register(QStringLiteral("A-2"), QDate(2026, 3, 6), QStringLiteral("/srv/Orders/A-2.kfo370"), QStringLiteral("A-1"));
    EXPECT_EQ(Column("No"), QStringList{QStringLiteral("A-2")});
    // A previous number no row has any more: the new number's own row, or a new one.
    Register(QStringLiteral("A-3"), QDate(2026, 3, 7), QStringLiteral("/srv/Orders/A-3.kfo370"), QStringLiteral("X"));
    EXPECT_EQ(Column("No"), (QStringList{QStringLiteral("A-2"), QStringLiteral("A-3")}));
    EXPECT_EQ(Column("Currency"), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));

    try {
        Register(QString(), QDate(2026, 3, 7), QStringLiteral("/srv/Orders/x.kfo370"));
        FAIL();
    } catch (const TError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
    }
    EXPECT_FALSE(Table().Active());
}

// A registry kept before the store knew numbers without letter case may hold one number in two
// spellings. Opening it loses no row and names each such number; once the user has resolved
// them, the store itself refuses a number in another letter case, Cyrillic letters too.
TEST_F(OrderRegistry, AnOlderRegistryWithANumberInTwoLetterCasesKeepsEveryRowAndNamesThem)
{
    TTestDatabase oldServer;
    const QString place = oldServer.Place(Dir.filePath(QStringLiteral("old")));
    {
        TTableDef older = OrderListTableDef();
        for (TIndexDef& index : older.Indexes)
            index.CaseInsensitive = false;
        TDatabase db(QStringLiteral("OLD"));
        if (TTestDatabase::Postgres()) {
            db.OpenUrl(place);
        } else {
            ASSERT_TRUE(QDir().mkpath(place));
            db.Open(QDir(place).filePath(QString::fromLatin1(RegistryStoreFile)), true);
        }
        db.EnsureTable(older);
        TTable table(older);
        table.SetDatabase(&db);
        table.Open();
        for (const char* no : {"A-1", "ёж-2", "a-1", "Д-4", "ЁЖ-2"}) {
            table.Append();
            table.FieldByName(QStringLiteral("No")).SetAsString(QString::fromUtf8(no));
            table.Post();
        }
        table.Close();
    }
    const QStringList all{QStringLiteral("A-1"), QStringLiteral("a-1"), QStringLiteral("Д-4"), QStringLiteral("ёж-2"),
                          QStringLiteral("ЁЖ-2")};
    TDM dm;
    EXPECT_EQ(dm.ConnectRegistry(place),
              QStringLiteral("В реестре заказов есть номера, различающиеся только регистром букв:\r\n"
                             "A-1, a-1\r\nёж-2, ЁЖ-2\r\n"
                             "Все записи сохранены. Оставьте у каждого заказа один номер: до тех пор реестр не "
                             "отличит такой номер, зарегистрированный одновременно с двух рабочих мест."));
    TTable& table = dm.T_OrderList;
    table.Open();
    EXPECT_EQ(Stored(table, QStringLiteral("No")), all);

    // Resolved: the next opening says nothing, and the store refuses the folded spellings.
    for (const QString& no : {QStringLiteral("a-1"), QStringLiteral("ЁЖ-2")}) {
        ASSERT_TRUE(table.Locate(QStringLiteral("No"), no));
        table.Delete();
    }
    table.Close();
    EXPECT_EQ(dm.ConnectRegistry(place), QString());
    table.Open();
    for (const QString& no : {QStringLiteral("a-1"), QStringLiteral("д-4"), QStringLiteral("ЁЖ-2")}) {
        SCOPED_TRACE(no.toStdString());
        table.Append();
        table.FieldByName(QStringLiteral("No")).SetAsString(no);
        EXPECT_THROW(table.Post(), TError);
        table.Cancel();
    }
    EXPECT_EQ(Stored(table, QStringLiteral("No")),
              (QStringList{QStringLiteral("A-1"), QStringLiteral("Д-4"), QStringLiteral("ёж-2")}));
}

} // namespace
