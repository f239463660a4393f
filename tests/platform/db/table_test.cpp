/*
 * Exercises TTable against a TDatabase. A fixture creates the Items table, seeds four rows that
 * have some blank cells, and opens a cursor in primary-key order. Each test then drives that
 * cursor through navigation, typed reads, index ordering, searches, edits, cached updates, control
 * notifications or filters, and checks the result through the cursor or through a second TTable on
 * the same database. SetUp uses a Postgres server when TTestDatabase::Postgres() says so, and a
 * SQLite file in a temporary folder otherwise. A seeded random test compares three cursors that
 * answer the same filters by different routes, and a last test checks the message for a store that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <random>

#include "foundation/error.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "support/test_database.h"

namespace {
// Builds the one definition shared by the stored table and every TTable opened on it: an unnamed
// primary index on ID and NameIndex on Name. The width after A is enforced on write, since the
// 36-character Name appended below reads back as 20 characters.
TTableDef ItemsDef()
{
    TTableDef def;
    def.Name = QStringLiteral("Items");
    def.FileName = QStringLiteral("Items.DB");
    def.Fields = ParseFieldList(QStringLiteral("ID:A10 Name:A20 Qty:S Price:$ Key:+ Day:D Flag:L"));
    def.Indexes = {{QString(), {QStringLiteral("ID")}, false, true},
                   {QStringLiteral("NameIndex"), {QStringLiteral("Name")}, true, false}};
    return def;
}

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A QTemporaryDir can fail to be created; asserting here stops SetUp before a SQLite path
        // is built inside an invalid folder.
        ASSERT_TRUE(Dir.isValid());
        if (TTestDatabase::Postgres())
            Db.OpenUrl(Server.Url());
        else
            Db.Open(Dir.filePath(QStringLiteral("t.sqlite")), true);
        // EnsureTable must run first because the raw INSERT writes straight into the table it
        // creates. Rows go in as B, A, C, D, so the A B C D order the tests expect comes from the
        // primary index and not from insertion; the NULL cells in Qty, Price, Day and Flag feed
        // the blank-read tests.
        Db.EnsureTable(ItemsDef());
        Db.Exec(QStringLiteral("INSERT INTO \"Items\" VALUES ('B', 'beta', 2, 1.5, 1, '2020-01-02', 1),"
                               "('A', 'Alpha', 5, NULL, 2, NULL, 0), ('C', 'gamma', NULL, 3.25, 3, NULL, NULL),"
                               "('D', 'Delta', 5, 0, 4, NULL, NULL)"));
        // The cursor is bound and opened only after the seed insert, so it starts with all four
        // rows.
        Table.SetDatabase(&Db);
        Table.Open();
    }

    // Walks from First until Eof, collecting ID, and leaves the cursor past the last row, so
    // callers relocate before reading fields.
    QStringList Ids()
    {
        QStringList ids;
        for (Table.First(); !Table.Eof(); Table.Next())
            ids << Table.FieldByName(QStringLiteral("ID")).AsString();
        return ids;
    }

    // Members are destroyed in reverse order of declaration: Table, then Db, then Server, and Dir
    // last, so the temporary folder outlives the open database file.
    QTemporaryDir Dir;
    TTestDatabase Server;
    TDatabase Db{QStringLiteral("TEST")};
    TTable Table{ItemsDef()};
};
} // namespace

// After Last, Eof is already true while the fields still read row D; Prior from row 4 gives RecNo
// 3, and Prior on the first row sets Bof and stays on RecNo 1. The lower-case "id" shows
// FieldByName matches names without regard to case.
TEST_F(TableTest, NavigatesInPrimaryOrderWithDelphiEndFlags)
{
    EXPECT_EQ(Ids(), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(Table.RecordCount(), 4);
    Table.Last();
    EXPECT_TRUE(Table.Eof());
    EXPECT_EQ(Table.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("D"));
    Table.Prior();
    EXPECT_EQ(Table.RecNo(), 3);
    Table.First();
    Table.Prior();
    EXPECT_TRUE(Table.Bof());
    EXPECT_EQ(Table.RecNo(), 1);
}

// Row C holds NULL in Qty, Day and Flag: IsNull reports it, yet AsInteger gives 0, the date text
// is empty and AsBoolean is false. Price 3.25 reads as raw 32500, that is value × 10000. An
// unknown field name throws TError instead of returning anything.
TEST_F(TableTest, BlanksReadAsEmptyZeroOrFalse)
{
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("C")));
    EXPECT_TRUE(Table.FieldByName(QStringLiteral("Qty")).IsNull());
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Qty")).AsInteger(), 0);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Day")).AsString(), QString());
    EXPECT_FALSE(Table.FieldByName(QStringLiteral("Flag")).AsBoolean());
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Price")).AsCurrency(), TMoney::FromRaw(32500));
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Day")).AsDate(), QDate(2020, 1, 2));
    EXPECT_TRUE(Table.FieldByName(QStringLiteral("Flag")).AsBoolean());
    EXPECT_THROW(Table.FieldByName(QStringLiteral("Nope")), TError);
}

// Typed reads of one row: a logical stored as 2 is true and 1, money reads as its decimal text and
// rounds half away from zero as an integer.
TEST_F(TableTest, TypedReadsOfOneRow)
{
    // Raw SQL bypasses the open cursor, so Refresh is needed before re-locating D to see Flag 2
    // and Price 2.5.
    Db.Exec(QStringLiteral("UPDATE \"Items\" SET \"Flag\" = 2, \"Price\" = 2.5 WHERE \"ID\" = 'D'"));
    Table.Refresh();
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("D")));
    // Each case gives the expected integer, float and text read of one field of row D: Price 2.5
    // rounds to 3 as an integer, and Flag 2 reads as 1 and "True".
    const struct
    {
        const char* Field;
        int Integer;
        double Float;
        const char* Text;
    } cases[] = {{"Qty", 5, 5, "5"}, {"Price", 3, 2.5, "2.5"}, {"Key", 4, 4, "4"}, {"Flag", 1, 1, "True"}};
    for (const auto& c : cases) {
        const TField& field = Table.FieldByName(QLatin1String(c.Field));
        EXPECT_EQ(field.AsInteger(), c.Integer) << c.Field;
        EXPECT_EQ(field.AsFloat(), c.Float) << c.Field;
        EXPECT_EQ(field.AsString(), QLatin1String(c.Text)) << c.Field;
    }
    // 2.5 × 10000 gives raw 25000, and Day was left NULL by the seed row, so it still reads as
    // empty text.
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Price")).AsCurrency(), TMoney::FromRaw(25000));
    EXPECT_TRUE(Table.FieldByName(QStringLiteral("Flag")).AsBoolean());
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Day")).AsString(), QString());

    // 1234567.8912 uses all four decimal places: raw 12345678912 is exactly 1234567.8912 × 10000,
    // and the text keeps every digit.
    Db.Exec(QStringLiteral("UPDATE \"Items\" SET \"Price\" = 1234567.8912 WHERE \"ID\" = 'D'"));
    Table.Refresh();
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("D")));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Price")).AsString(), QStringLiteral("1234567.8912"));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Price")).AsCurrency(), TMoney::FromRaw(12345678912));
}

// With Qty;ID, C has a blank Qty and sorts first, then B (2), then A and D, which tie on 5 and are
// ordered by ID. An empty field list returns to the primary order, and an unknown index name
// throws.
TEST_F(TableTest, OrdersByIndexNameAndFieldNames)
{
    Table.SetIndexName(QStringLiteral("NameIndex")); // case-insensitive: Alpha beta Delta gamma
    EXPECT_EQ(Ids(), QStringList({"A", "B", "D", "C"}));
    Table.SetIndexFieldNames(QStringLiteral("Qty;ID")); // blank first
    EXPECT_EQ(Ids(), QStringList({"C", "B", "A", "D"}));
    EXPECT_THROW(Table.SetIndexName(QStringLiteral("NoSuchIndex")), TError);
    Table.SetIndexFieldNames(QString());
    EXPECT_EQ(Ids(), QStringList({"A", "B", "C", "D"}));
}

// Plain Locate compares with case, so "alpha" misses "Alpha" until loCaseInsensitive is given, and
// loPartialKey lets "de" match the start of "Delta". Semicolon-separated names take one value
// each: Qty 5 and Delta find row 4. FindKey searches the active index (ID here), so "CC" fails;
// FindNearest("BB") stops on the first key above it, C. Lookup returns Name from the row whose ID
// is B.
TEST_F(TableTest, LocateAndFindKey)
{
    EXPECT_FALSE(Table.Locate(QStringLiteral("Name"), QStringLiteral("alpha")));
    EXPECT_TRUE(Table.Locate(QStringLiteral("Name"), QStringLiteral("alpha"), loCaseInsensitive));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("A"));
    EXPECT_TRUE(Table.Locate(QStringLiteral("Name"), QStringLiteral("de"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("D"));
    EXPECT_TRUE(Table.Locate(QStringLiteral("Qty;Name"), {5, QStringLiteral("Delta")}));
    EXPECT_EQ(Table.RecNo(), 4);
    EXPECT_FALSE(Table.Locate(QStringLiteral("Qty"), 7));
    EXPECT_EQ(Table.RecNo(), 4); // a failed search leaves the cursor
    EXPECT_TRUE(Table.FindKey({QStringLiteral("C")}));
    EXPECT_EQ(Table.RecNo(), 3);
    EXPECT_FALSE(Table.FindKey({QStringLiteral("CC")}));
    Table.FindNearest({QStringLiteral("BB")});
    EXPECT_EQ(Table.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("C"));
    EXPECT_EQ(Table.Lookup(QStringLiteral("ID"), QStringLiteral("B"), QStringLiteral("Name")).toString(), QStringLiteral("beta"));
}

// Key is numbered by the store, so setting it throws; 40000 is out of range for Qty's type and
// throws too. After Post, Key is 5 (one past the seeded 1 to 4), Name is cut to 20 characters, and
// "AB" sorts between A and B, so RecNo is 2.
TEST_F(TableTest, EditsAreWrittenThroughAndAutoincNumberedByTheStore)
{
    Table.Append();
    Table.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("AB"));
    Table.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("a name longer than twenty characters"));
    Table.FieldByName(QStringLiteral("Day")).SetAsDate(QDate(2024, 2, 29));
    EXPECT_THROW(Table.FieldByName(QStringLiteral("Key")).SetAsInteger(9), TError);
    EXPECT_THROW(Table.FieldByName(QStringLiteral("Qty")).SetAsInteger(40000), TError);
    Table.Post();
    EXPECT_EQ(Table.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("AB"));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Key")).AsInteger(), 5);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Name")).AsString().size(), 20);
    EXPECT_EQ(Table.RecNo(), 2);

    // Cancel discards the Qty set during Edit, so C still reads NULL. Deleting C after the Price
    // edit leaves the cursor on the next row in index order.
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("C")));
    Table.Edit();
    Table.FieldByName(QStringLiteral("Qty")).SetAsInteger(9);
    Table.Cancel();
    EXPECT_TRUE(Table.FieldByName(QStringLiteral("Qty")).IsNull());
    Table.Edit();
    Table.FieldByName(QStringLiteral("Price")).SetAsCurrency(TMoney::Parse(QStringLiteral("1.2346")));
    Table.Post();
    Table.Delete(); // C goes, the cursor stands on D
    EXPECT_EQ(Table.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("D"));

    // A fresh cursor on the same database sees what Post and Delete wrote: 4 seeded rows plus AB
    // minus C gives 4.
    TTable other(ItemsDef());
    other.SetDatabase(&Db);
    other.Open();
    EXPECT_EQ(other.RecordCount(), 4);
    EXPECT_FALSE(other.Locate(QStringLiteral("ID"), QStringLiteral("C")));
    ASSERT_TRUE(other.Locate(QStringLiteral("ID"), QStringLiteral("AB")));
    EXPECT_EQ(other.FieldByName(QStringLiteral("Day")).AsDate(), QDate(2024, 2, 29));

    // A key violation is reported and the edit stays open for correction.
    Table.Append();
    // ID A already exists under the primary index, so Post fails while the cursor stays in Insert
    // state until Cancel.
    Table.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("A"));
    EXPECT_THROW(Table.Post(), TError);
    EXPECT_EQ(Table.State(), TDataSetState::Insert);
    Table.Cancel();

    // other is still on AB from the Locate above, so this edit writes Qty 77 to AB; Table only
    // sees it after Refresh, which keeps the cursor on AB.
    other.Edit();
    other.FieldByName(QStringLiteral("Qty")).SetAsInteger(77);
    other.Post();
    Table.Locate(QStringLiteral("ID"), QStringLiteral("AB"));
    Table.Refresh();
    EXPECT_EQ(Table.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("AB"));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Qty")).AsInteger(), 77);
}

// A row another running copy deleted cannot be saved: the user hears why, and what was typed
// stays in the edit.
TEST_F(TableTest, SavingARowAnotherCopyDeletedSaysSoAndKeepsTheEdit)
{
    // Both cursors stand on B; other deletes it while Table holds an unposted edit of the same
    // row.
    TTable other(ItemsDef());
    other.SetDatabase(&Db);
    other.Open();
    ASSERT_TRUE(other.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    Table.Edit();
    Table.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("typed"));
    other.Delete();
    try {
        Table.Post();
        FAIL() << "the save of a deleted row succeeded";
    } catch (const TError& e) {
        // The message begins with the table's file name; the check pins its exact text.
        EXPECT_EQ(e.Message(), QStringLiteral("Items.DB: запись удалена другим пользователем"));
    }
    // After the failed save, the cursor is still in Edit and keeps the typed Name; Cancel and
    // Refresh then show B gone from the store.
    EXPECT_EQ(Table.State(), TDataSetState::Edit);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("typed"));
    Table.Cancel();
    Table.Refresh();
    EXPECT_EQ(Ids(), QStringList({"A", "C", "D"}));
}

// With cached updates on, Post, Append and Delete change only the cursor's rows. Appended E still
// gets Key 5 and the count becomes 5; deleting the first row (A) leaves B C D E. Refresh rereads
// the store, bringing back A and B's Qty of 2.
TEST_F(TableTest, CachedUpdatesNeverReachTheStore)
{
    Table.SetCachedUpdates(true);
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    Table.Edit();
    Table.FieldByName(QStringLiteral("Qty")).SetAsInteger(8);
    Table.Post();
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Qty")).AsInteger(), 8);
    Table.Append();
    Table.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("E"));
    Table.Post();
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Key")).AsInteger(), 5);
    EXPECT_EQ(Table.RecordCount(), 5);
    Table.First();
    Table.Delete();
    EXPECT_EQ(Ids(), QStringList({"B", "C", "D", "E"}));
    Table.Refresh();
    EXPECT_EQ(Ids(), QStringList({"A", "B", "C", "D"}));
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Qty")).AsInteger(), 2);
}

// Renaming key B to Z is posted to the store, so a Lookup by the old key yields a null value and
// one by the new key finds the same row with its other fields unchanged.
TEST_F(TableTest, KeyLookupsFollowEditedRows)
{
    EXPECT_EQ(Table.Lookup(QStringLiteral("ID"), QStringLiteral("B"), QStringLiteral("Name")).toString(), QStringLiteral("beta"));
    ASSERT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    Table.Edit();
    Table.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("Z"));
    Table.Post();
    EXPECT_TRUE(Table.Lookup(QStringLiteral("ID"), QStringLiteral("B"), QStringLiteral("Name")).isNull());
    EXPECT_EQ(Table.Lookup(QStringLiteral("ID"), QStringLiteral("Z"), QStringLiteral("Name")).toString(), QStringLiteral("beta"));
    EXPECT_FALSE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    EXPECT_TRUE(Table.Locate(QStringLiteral("ID"), QStringLiteral("Z")));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Qty")).AsInteger(), 2);
}

// While controls are disabled, neither the filter switch nor Next emits DataReset or
// CurrentChanged. EnableControls then emits a single DataReset covering the held changes, and the
// held move is not replayed as CurrentChanged; only the later Prior emits one.
TEST_F(TableTest, ControlsDisabledHoldBackNotificationsUntilEnabled)
{
    QSignalSpy reset(&Table, &TTable::DataReset);
    QSignalSpy current(&Table, &TTable::CurrentChanged);
    Table.DisableControls();
    Table.SetFilter(QStringLiteral("Qty = 5"));
    Table.SetFiltered(true);
    Table.Next();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(current.count(), 0);
    Table.EnableControls();
    EXPECT_EQ(reset.count(), 1);
    Table.Prior();
    EXPECT_EQ(current.count(), 1);
}

// SetFilter has no effect until SetFiltered(true). The Day literal in day.month.year form matches
// B's 2020-01-02. The base filter combines with the Day filter to leave no rows, and it stays in
// force after filtering is switched off and the filter is cleared, which leaves A C D and makes B
// unfindable.
TEST_F(TableTest, FilterAndBaseFilter)
{
    Table.SetFilter(QStringLiteral("Qty = 5"));
    EXPECT_EQ(Table.RecordCount(), 4); // not in force until switched on
    Table.SetFiltered(true);
    EXPECT_EQ(Ids(), QStringList({"A", "D"}));
    Table.SetFilter(QStringLiteral("Price = 0")); // blank money compares as 0
    EXPECT_EQ(Ids(), QStringList({"A", "D"}));
    Table.SetFilter(QStringLiteral("Day = '02.01.2020'"));
    EXPECT_EQ(Ids(), QStringList({"B"}));
    Table.SetBaseFilter(QStringLiteral("ID <> 'B'"));
    EXPECT_EQ(Table.RecordCount(), 0);
    Table.SetFiltered(false);
    Table.SetFilter(QString());
    EXPECT_EQ(Ids(), QStringList({"A", "C", "D"}));
    EXPECT_FALSE(Table.Locate(QStringLiteral("ID"), QStringLiteral("B")));
}

// Narrowing through equality indexes must give exactly the rows, in the order, of a full scan,
// and so must filters answered by SQL on the store (blank cells being NULL there).
TEST(TableNarrowing, RandomFiltersGiveTheSameRowsAsAFullScan)
{
    // This test uses SQLite only. The primary index covers ID, Sub and Key, and NIndex covers N;
    // the fixed seed makes every generated row and filter repeat from run to run.
    QTemporaryDir dir;
    TDatabase db(QStringLiteral("RND"));
    db.Open(dir.filePath(QStringLiteral("r.sqlite")), true);
    TTableDef def;
    def.Name = QStringLiteral("R");
    def.FileName = QStringLiteral("R.DB");
    def.Fields = ParseFieldList(QStringLiteral("ID:A10 Sub:A10 N:I M:S D:N2 Key:+"));
    def.Indexes = {{QString(), {QStringLiteral("ID"), QStringLiteral("Sub"), QStringLiteral("Key")}, false, true},
                   {QStringLiteral("NIndex"), {QStringLiteral("N")}, false, false}};
    db.EnsureTable(def);
    std::mt19937 rng(12345);
    // pick(n) returns a value from 0 to n-1.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const QStringList words = {"", "a", "b", "A", "c'", "d"};
    // All 600 inserts run in one transaction. ID is NULL once in 7, otherwise a word with its
    // quote doubled for SQL; Sub is '0' to '2' as text; N is NULL once in 5, otherwise -2 to 7; M
    // is 0 to 3; D steps by 0.25 from 0 to 4.75; Key is i + 1.
    db.BeginTransaction();
    for (int i = 0; i < 600; ++i) {
        db.Exec(QStringLiteral("INSERT INTO R VALUES (%1, %2, %3, %4, %5, %6)")
                    .arg(pick(7) == 0 ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(words[pick(6)]).replace(QStringLiteral("c'"), QStringLiteral("c''")))
                    .arg(QStringLiteral("'%1'").arg(pick(3)))
                    .arg(pick(5) == 0 ? QStringLiteral("NULL") : QString::number(pick(10) - 2))
                    .arg(pick(4))
                    .arg(pick(20) / 4.0)
                    .arg(i + 1));
    }
    db.Commit();
    // The three cursors differ in one setting each: scanned turns index narrowing off and asked
    // has filters answered by SQL. All three are ordered by ID, so their bookmark sequences can be
    // compared element by element.
    TTable narrowed(def), scanned(def), asked(def);
    for (TTable* t : {&narrowed, &scanned, &asked}) {
        t->SetDatabase(&db);
        t->SetIndexFieldNames(QStringLiteral("ID"));
        t->Open();
    }
    scanned.SetIndexNarrowing(false);
    asked.SetSqlAnswers(true);
    // Draws constants from the same ranges as the inserted data so comparisons hit real rows,
    // doubling quotes in text and writing D with two decimals.
    auto literal = [&](const QString& field) {
        if (field == QLatin1String("ID") || field == QLatin1String("Sub")) {
            QString w = field == QLatin1String("ID") ? words[pick(6)] : QString::number(pick(3));
            return QStringLiteral("'%1'").arg(w.replace(QLatin1Char('\''), QStringLiteral("''")));
        }
        if (field == QLatin1String("D"))
            return QString::number(pick(20) / 4.0, 'f', 2);
        return QString::number(pick(10) - 2);
    };
    const QStringList fields = {"ID", "Sub", "N", "M", "D"};
    const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
    // Builds a random filter. Past depth 2 it always gives a comparison, which bounds the
    // recursion; otherwise kind 1 joins two sub-filters with and, 2 joins them with or inside
    // parentheses, 3 negates one, and 0 or 4 gives a comparison. Half of all comparisons use = so
    // that narrowing gets a chance.
    std::function<QString(int)> expr = [&](int depth) -> QString {
        const int kind = depth > 2 ? 0 : pick(5);
        if (kind == 1)
            return expr(depth + 1) + QStringLiteral(" and ") + expr(depth + 1);
        if (kind == 2)
            return QStringLiteral("(") + expr(depth + 1) + QStringLiteral(" or ") + expr(depth + 1) +
                   QStringLiteral(")");
        if (kind == 3)
            return QStringLiteral("not (") + expr(depth + 1) + QStringLiteral(")");
        const QString f = fields[pick(5)];
        const QString op = pick(2) ? QStringLiteral("=") : ops[pick(6)];
        return f + op + literal(f);
    };
    int nonEmpty = 0;
    for (int round = 0; round < 400; ++round) {
        // Most filters lead with an equality on an indexed field, as the engine's do.
        const QString lead =
            pick(3) ? QStringLiteral("ID = %1 and ").arg(literal(QStringLiteral("ID")))
                    : (pick(2) ? QStringLiteral("N = %1 and ").arg(literal(QStringLiteral("N"))) : QString());
        // The lead is an ID equality 2 times in 3, an N equality 1 time in 6, and absent 1 time in
        // 6.
        const QString text = lead + expr(0);
        for (TTable* t : {&narrowed, &scanned, &asked}) {
            t->SetFilter(text);
            t->SetFiltered(true);
        }
        std::vector<qint64> a, b, c;
        for (narrowed.First(); !narrowed.Eof(); narrowed.Next())
            a.push_back(narrowed.Bookmark());
        for (scanned.First(); !scanned.Eof(); scanned.Next())
            b.push_back(scanned.Bookmark());
        for (asked.First(); !asked.Eof(); asked.Next())
            c.push_back(asked.Bookmark());
        // ASSERT stops at the first mismatch and prints the filter text so the failing case can be
        // replayed.
        ASSERT_EQ(a, b) << text.toStdString();
        ASSERT_EQ(c, b) << text.toStdString();
        nonEmpty += a.empty() ? 0 : 1;
        // Locate on the filtered rows finds the first visible row with the key.
        const QString key = words[pick(6)];
        // first stays 0 until the scan meets the key; the loop condition stops at the first match,
        // so it holds the earliest visible row with that ID.
        qint64 first = 0;
        for (scanned.First(); !scanned.Eof() && first == 0; scanned.Next())
            if (scanned.FieldByName(QStringLiteral("ID")).AsString() == key)
                first = scanned.Bookmark();
        ASSERT_EQ(narrowed.Locate(QStringLiteral("ID"), key), first != 0)
            << text.toStdString() << " " << key.toStdString();
        if (first != 0) {
            ASSERT_EQ(narrowed.Bookmark(), first) << text.toStdString();
        }
    }
    // Requiring more than 50 of the 400 rounds to return rows keeps the comparisons from passing
    // only on empty results.
    EXPECT_GT(nonEmpty, 50);
}

// A store that cannot be opened says where and why in words the user can act on, beside the
// engine's own text.
TEST(DatabaseOpen, AStoreThatCannotBeOpenedSaysWhy)
{
    QTemporaryDir dir;
    // The folder named in the path does not exist, so the store cannot be created there.
    const QString missing = dir.filePath(QStringLiteral("gone/OrderLst.sqlite"));
    TDatabase db{QStringLiteral("OMDB_Registry")};
    try {
        db.Open(missing, true);
        ADD_FAILURE() << "a store in a missing folder opened";
    } catch (const TError& e) {
        // The expected text names the database, the file path and the folder in native separators,
        // then a line break and an opening parenthesis before the engine's own text.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Ошибка подключения к базе данных OMDB_Registry (%1): папка %2 не найдена\r\n(")
                .arg(QDir::toNativeSeparators(missing),
                     QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))))))
            << e.Message().toStdString();
    }
    // A failed open must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}
