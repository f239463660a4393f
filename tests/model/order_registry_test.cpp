#include <gtest/gtest.h>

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

} // namespace
