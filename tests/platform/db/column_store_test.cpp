#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/db/column_snapshot.h"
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


namespace {
// A store whose tables of any size are read from snapshots, and a plain connection to the same
// file that reads rows only and makes changes the way another program would.
struct TSnapshotStore
{
    QTemporaryDir Dir;
    TDatabase Snapshots{QStringLiteral("SNAP")};
    TDatabase Plain{QStringLiteral("PLAIN")};

    explicit TSnapshotStore(int rows)
    {
        const QString file = Dir.filePath(QStringLiteral("s.sqlite"));
        Plain.Open(file, true);
        Plain.EnsureTable(OddDef());
        Fill(rows);
        Snapshots.Open(file, false);
        Snapshots.KeepColumnSnapshots(1);
    }
    void Fill(int rows)
    {
        Plain.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO Odd SELECT printf('k%05d', i), CASE i % 3 WHEN 0 THEN NULL ELSE 'Имя ' || (i % 50) END, "
                                  "i % 7, i * 0.25, CASE WHEN i % 11 = 0 THEN NULL ELSE '2021-03-04' END, i % 2 FROM n")
                       .arg(rows));
    }
    static QList<QVariantList> Read(TDatabase& db)
    {
        TTable t(OddDef());
        t.SetDatabase(&db);
        t.Open();
        return Cells(t);
    }
    bool HasSnapshot()
    {
        QSqlQuery q(Plain.Handle());
        return q.exec(QStringLiteral("SELECT count(*) FROM DiravirSnapshot WHERE TableName = 'Odd' AND Data IS NOT NULL")) &&
               q.next() && q.value(0).toInt() == 1;
    }
};
} // namespace

// The second read comes from the snapshot the first one left, reads as the rows do, and an edit
// made on it reaches the row it was made on.
TEST(ColumnSnapshot, ReadsAsTheRowsAndEditsReachTheirRows)
{
    TSnapshotStore store(300);
    const QList<QVariantList> rows = TSnapshotStore::Read(store.Plain);
    ASSERT_EQ(rows.size(), 300);
    EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), rows);
    ASSERT_TRUE(store.HasSnapshot());
    EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), rows);

    TTable t(OddDef());
    t.SetDatabase(&store.Snapshots);
    t.Open();
    ASSERT_TRUE(t.Locate(QStringLiteral("ID"), QStringLiteral("k00150")));
    t.Edit();
    t.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("правка"));
    t.Post();
    EXPECT_FALSE(store.HasSnapshot());
    QSqlQuery q(store.Plain.Handle());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID FROM Odd WHERE Name = 'правка'")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("k00150"));
    EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), TSnapshotStore::Read(store.Plain));
}

// Whatever another program does to the rows, the next read sees it and never the old snapshot.
TEST(ColumnSnapshot, AnyChangeOfTheRowsIsSeenByTheNextRead)
{
    const QStringList changes = {
        QStringLiteral("INSERT INTO Odd VALUES ('zz', 'новая', 1, 1, NULL, 0)"),
        QStringLiteral("UPDATE Odd SET Qty = 99 WHERE ID = 'k00007'"),
        QStringLiteral("DELETE FROM Odd WHERE ID = 'k00008'"),
        QStringLiteral("DELETE FROM Odd"),
        QStringLiteral("DROP TABLE Odd"), // then created and filled anew without the triggers
        QStringLiteral("DELETE FROM Odd WHERE ID BETWEEN 'k00010' AND 'k00020'"), // then VACUUM
    };
    for (const QString& change : changes) {
        TSnapshotStore store(200);
        const QList<QVariantList> before = TSnapshotStore::Read(store.Snapshots);
        ASSERT_EQ(TSnapshotStore::Read(store.Snapshots), before) << change.toStdString();
        ASSERT_TRUE(store.HasSnapshot()) << change.toStdString();
        store.Plain.Exec(change);
        if (change.startsWith(QLatin1String("DROP"))) {
            store.Plain.EnsureTable(OddDef());
            store.Fill(150);
        }
        if (change.contains(QLatin1String("BETWEEN"))) {
            TSnapshotStore::Read(store.Snapshots); // a snapshot of the table with a gap in its row ids
            store.Plain.Exec(QStringLiteral("VACUUM"));
        }
        const QList<QVariantList> after = TSnapshotStore::Read(store.Plain);
        EXPECT_NE(after, before) << change.toStdString();
        EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), after) << change.toStdString();
        EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), after) << change.toStdString();
    }
}

// A snapshot cut short anywhere, or with bytes after its end, is not a table: the store's is then
// read from the rows and written again.
TEST(ColumnSnapshot, DamagedSnapshotsAreRefused)
{
    TSnapshotStore store(40);
    const QList<QVariantList> rows = TSnapshotStore::Read(store.Snapshots);
    QSqlQuery q(store.Plain.Handle());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Data FROM DiravirSnapshot")) && q.next());
    const QByteArray whole = q.value(0).toByteArray();
    q.finish();
    std::vector<TColumn> columns;
    std::vector<qint64> ids;
    QBuffer intact;
    intact.setData(whole);
    intact.open(QIODevice::ReadOnly);
    ASSERT_TRUE(LoadColumnSnapshot(intact, OddDef(), columns, ids));
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        QBuffer damaged;
        damaged.setData(cut < whole.size() ? whole.left(cut) : whole + '\0');
        damaged.open(QIODevice::ReadOnly);
        ASSERT_FALSE(LoadColumnSnapshot(damaged, OddDef(), columns, ids)) << cut;
    }
    // A row count whose size in bytes wraps around must not pass for a small one.
    qsizetype at = qsizetype(sizeof "DIRAVIR-COLUMNS/1") + 4;
    for (const TFieldDef& f : OddDef().Fields)
        at += 4 + 2 * f.Name.size() + 4;
    ASSERT_EQ(qFromLittleEndian<quint64>(whole.constData() + at), ids.size());
    QByteArray wrapped = whole;
    qToLittleEndian(quint64(1) << 63 | quint64(ids.size()), wrapped.data() + at);
    QBuffer wraps;
    wraps.setData(wrapped);
    wraps.open(QIODevice::ReadOnly);
    EXPECT_FALSE(LoadColumnSnapshot(wraps, OddDef(), columns, ids));

    TTableDef renamed = OddDef();
    renamed.Fields[1].Name = QStringLiteral("Title");
    intact.seek(0);
    EXPECT_FALSE(LoadColumnSnapshot(intact, renamed, columns, ids));

    store.Plain.Exec(QStringLiteral("UPDATE DiravirSnapshot SET Data = substr(Data, 1, 100)"));
    EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), rows);
    EXPECT_TRUE(store.HasSnapshot());
    EXPECT_EQ(TSnapshotStore::Read(store.Snapshots), rows);
}
