#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/column_store.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

// Codes grow from none to 1, 2 and 4 bytes as distinct values arrive; every row must still read
// its own value afterwards.
TEST(ColumnStore, RowsKeepTheirValuesAsCodesWiden)
{
    for (const int distinct : {1, 2, 256, 257, 65536, 65537, 70000}) {
        TColumn text(true), num(false);
        const int rows = distinct + 500;
        for (int r = 0; r < rows; ++r) {
            const int v = r % distinct;
            text.AppendText(QString::number(v));
            num.AppendNum(v, v == 1);
        }
        for (int r = 0; r < rows; r += 97) {
            const int v = r % distinct;
            ASSERT_EQ(text.TextAt(static_cast<size_t>(r)), QString::number(v)) << distinct << " " << r;
            ASSERT_EQ(num.NumAt(static_cast<size_t>(r)), v == 1 ? 0 : v) << distinct << " " << r;
            ASSERT_EQ(num.IsBlank(static_cast<size_t>(r)), v == 1) << distinct << " " << r;
        }
        EXPECT_EQ(text.DistinctCount(), static_cast<size_t>(distinct));
    }
}

// A blank number compares as 0, so an equality index must hand out blanks with the zeros, in order.
TEST(ColumnStore, EqualityIndexGroupsBlankWithZero)
{
    struct TCase { std::vector<int> Values; double Key; std::vector<int> Slots; };
    // -1 stands for a blank.
    const std::vector<TCase> cases = {
        {{0, -1, 5, 0, -1}, 0, {0, 1, 3, 4}},
        {{-1, 5, -1}, 0, {0, 2}},
        {{5, 7, 5}, 5, {0, 2}},
        {{5, 7}, 0, {}},
        {{5, 7}, 9, {}},
    };
    for (const TCase& c : cases) {
        TColumn col(false);
        std::vector<int> order;
        for (int v : c.Values) {
            order.push_back(static_cast<int>(col.Size()));
            col.AppendNum(v < 0 ? 0 : v, v < 0);
        }
        TEqualityIndex index;
        index.Build(col, order);
        const std::span<const int> rows = index.Rows(col, col.FindNum(c.Key));
        EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), c.Slots) << c.Key;
    }
}

namespace {
TTableDef OddDef()
{
    TTableDef def;
    def.Name = QStringLiteral("Odd");
    def.FileName = QStringLiteral("Odd.DB");
    def.Fields = ParseFieldList(QStringLiteral("ID:A10 Name:A20 Qty:I Price:N2 Day:D Flag:L"));
    def.Indexes = {{QString(), {QStringLiteral("ID")}, false, true}};
    return def;
}

QList<QVariantList> Cells(TTable& t)
{
    QList<QVariantList> rows;
    for (int r = 0; r < t.RecordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < t.FieldCount(); ++f)
            row.append(t.ValueAt(r, f));
        rows.append(row);
    }
    return rows;
}
} // namespace

// The direct reader and Qt SQL must read every kind of stored cell alike, and a table opened
// while our own transaction is open must see the rows that transaction has written.
TEST(ColumnStore, DirectReadMatchesQtReadAndTransactionsSeeTheirOwnRows)
{
    QTemporaryDir dir;
    TDatabase db(QStringLiteral("ODD"));
    db.Open(dir.filePath(QStringLiteral("o.sqlite")), true);
    db.EnsureTable(OddDef());
    db.Exec(QStringLiteral("INSERT INTO Odd VALUES ('a', 'Ёлка ünï', 1, 1.5, '2020-02-29', 1),"
                           "('b', '', 0, -0.0, 'not a day', 0), ('c', NULL, NULL, NULL, NULL, NULL),"
                           "('d', 42, '7', 'x', '2020-13-01', 2), ('e', 'Ёлка ünï', 2147483647, 1e300, '1899-12-30', NULL)"));
    TTable direct(OddDef());
    direct.SetDatabase(&db);
    direct.Open();
    ASSERT_EQ(direct.RecordCount(), 5);

    db.BeginTransaction();
    db.Exec(QStringLiteral("INSERT INTO Odd VALUES ('f', 'new', 3, 2, NULL, 1)"));
    TTable inside(OddDef());
    inside.SetDatabase(&db);
    inside.Open();
    EXPECT_EQ(inside.RecordCount(), 6);
    EXPECT_TRUE(inside.Locate(QStringLiteral("ID"), QStringLiteral("f")));
    QList<QVariantList> qt = Cells(inside);
    qt.removeLast();
    EXPECT_EQ(Cells(direct), qt);
    db.Rollback();
    inside.Refresh();
    EXPECT_EQ(inside.RecordCount(), 5);
}

