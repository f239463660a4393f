/*
 * Reads a stored table through the SQLite C interface straight into TColumn storage, giving each
 * distinct text or number in a column one code. Read wraps a load in one transaction. ReadSnapshot
 * first checks that all three guard triggers exist and then decodes the stored snapshot blob
 * through TBlobDevice. Otherwise ReadRows reads row by row, and for large enough tables
 * KeepSnapshot creates the snapshot table, the triggers and the blob. TCodeTable and TTextCodes
 * live only for one ReadRows call, and failures leave SQLite's message in Error through Fail.
 */
#include "platform/db/sqlite_reader.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>

#include "platform/db/column_snapshot.h"
#include "platform/db/database.h"

namespace {
// The codes of the values read so far, found by hash with open addressing: a node-based map
// allocates for every distinct value, and a catalogue's key columns hold a hundred thousand.
class TCodeTable
{
public:
    // The code stored for a value with this hash for which same(code) holds, or NoCode with the
    // place where the value's code is to go.
    template <typename TSame>
    std::uint32_t Find(size_t fullHash, TSame same, size_t& place)
    {
        // Only the low 32 bits are kept and compared; values whose stored hashes agree are told
        // apart by same().
        const auto hash = static_cast<std::uint32_t>(fullHash);
        // The table never gets more than half full: with 64 slots the 33rd Find grows it to 128.
        // This also guarantees an empty slot, so the probe loop below always ends. The first call
        // on an empty table grows it to 64.
        if ((Count + 1) * 2 > Slots.size())
            Grow();
        // Sizes start at 64 and only double, so they stay powers of two and the mask replaces a
        // modulo.
        const size_t mask = Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            // An empty slot ends the probe. Put must use the returned place before any other Find,
            // because a Find can Grow and move every slot.
            if (Slots[i].Code == TColumn::NoCode) {
                place = i;
                return TColumn::NoCode;
            }
            if (Slots[i].Hash == hash && same(Slots[i].Code))
                return Slots[i].Code;
        }
    }
    void Put(size_t place, size_t hash, std::uint32_t code)
    {
        // Put does not check the slot; it relies on the place coming from the Find that just
        // returned NoCode for this value.
        Slots[place] = {static_cast<std::uint32_t>(hash), code};
        ++Count;
    }

private:
    struct TSlot
    {
        std::uint32_t Hash = 0;
        // NoCode doubles as the empty-slot marker, so no real code may equal it.
        std::uint32_t Code = TColumn::NoCode;
    };
    void Grow()
    {
        // The new, larger vector is swapped in, so old holds the previous slots during
        // reinsertion.
        std::vector<TSlot> old(std::max<size_t>(64, Slots.size() * 2));
        old.swap(Slots);
        const size_t mask = Slots.size() - 1;
        for (const TSlot& s : old)
            if (s.Code != TColumn::NoCode) {
                // Entries are reinserted with linear probing from their stored 32-bit hash under
                // the new mask; no value needs hashing again.
                size_t i = s.Hash & mask;
                while (Slots[i].Code != TColumn::NoCode)
                    i = (i + 1) & mask;
                Slots[i] = s;
            }
    }
    std::vector<TSlot> Slots;
    size_t Count = 0;
};

// A text column's values as read, in UTF-8, one after the other: a repeated text is found by its
// bytes and neither converted nor allocated again.
struct TTextCodes
{
    TCodeTable Table;
    std::string Bytes;
    // Ends[k] is the end offset of code k's bytes, so Text relies on codes being handed out as 0,
    // 1, 2… in the order texts are appended.
    std::vector<size_t> Ends; // per code

    std::string_view Text(std::uint32_t code) const
    {
        // For Bytes "ABXYZ" and Ends {2, 5}, code 1 spans offsets 2 to 5 and reads "XYZ"; code 0
        // starts at offset 0.
        const size_t from = code == 0 ? 0 : Ends[code - 1];
        return std::string_view(Bytes).substr(from, Ends[code] - from);
    }
};

size_t HashBytes(std::string_view s)
{
    // FNV-1a: short catalogue codes hash faster this way than through a general-purpose hash.
    size_t h = 1469598103934665603ull;
    for (const char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The final shift folds high bits into the low 32, which are the only bits TCodeTable keeps.
    return h ^ (h >> 29);
}

size_t HashNumber(double v)
{
    std::uint64_t bits = 0;
    // The hash is taken from the double's bit pattern, so -0.0 and 0.0 would hash apart; ReadRows
    // turns negative zero into zero first.
    std::memcpy(&bits, &v, sizeof bits);
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdull;
    return static_cast<size_t>(bits ^ (bits >> 33));
}

// "yyyy-MM-dd" as a day number; false for anything else, which reads as blank.
bool DayNumber(const unsigned char* text, int size, double& out)
{
    // Only exactly ten characters with dashes at offsets 4 and 7 pass, so a year-month-day text
    // without leading zeros is rejected.
    if (size != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, length[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < length[p]; ++i) {
            const unsigned char c = text[from[p] + i];
            if (c < '0' || c > '9')
                return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    // QDate rejects an impossible day, such as month 13 or the 31st of a 30-day month.
    const QDate d(parts[0], parts[1], parts[2]);
    if (!d.isValid())
        return false;
    // Stored as a Julian day number, the same form NumberOf and LoadFrom in table.cpp give dates.
    out = static_cast<double>(d.toJulianDay());
    return true;
}
} // namespace

TSqliteReader::TSqliteReader(const QString& filePath, int snapshotRows) : SnapshotRows(snapshotRows)
{
    // An empty path or ":memory:" leaves Db null, so IsOpen is false: a second connection to
    // ":memory:" would open a separate empty database.
    if (filePath.isEmpty() || filePath == QLatin1String(":memory:"))
        return;
    // Read-write opens a write-protected file for reading only; it then keeps no snapshots.
    const int mode = snapshotRows > 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before being
    // cleared. NOMUTEX leaves the connection unserialized for a single thread.
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &Db, mode | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(Db);
        Db = nullptr;
        return;
    }
    // Waits up to 5000 ms for another connection's lock before a statement reports busy.
    sqlite3_busy_timeout(Db, 5000);
}

// sqlite3_close accepts a null handle, so a reader that never opened is destroyed without a check.
TSqliteReader::~TSqliteReader() { sqlite3_close(Db); }

// Only success or failure comes back; Error is not set here.
bool TSqliteReader::Exec(const QString& sql) { return sqlite3_exec(Db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }

bool TSqliteReader::Fail(sqlite3_stmt* stmt)
{
    // The message is taken before finalize, and finalizing a null statement does nothing.
    // Returning false lets callers write return Fail(stmt).
    Error = QString::fromUtf8(sqlite3_errmsg(Db));
    sqlite3_finalize(stmt);
    return false;
}

namespace {
QString SnapshotTrigger(const QString& table, const char* event)
{
    // For table Items and event "insert" this gives DiravirSnapshot_Items_insert; the same name is
    // both checked by ReadSnapshot and created by KeepSnapshot.
    return QStringLiteral("DiravirSnapshot_%1_%2").arg(table, QLatin1String(event));
}

// Doubles every single quote, so a'b becomes 'a''b'.
QString SqlText(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

constexpr const char* SnapshotEvents[] = {"insert", "update", "delete"};

// A snapshot read straight from the store's pages in pieces: a copy of the whole blob would add
// the largest table's snapshot to the peak memory of loading.
class TBlobDevice : public QIODevice
{
public:
    // Opened read-only at once; Size is fixed when the blob is opened.
    explicit TBlobDevice(sqlite3_blob* blob) : Blob(blob), Size(sqlite3_blob_bytes(blob)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // QIODevice's own buffered bytes are added to the unread part of the blob.
    qint64 bytesAvailable() const override { return Size - At + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Offsets are int because sqlite3_blob_read takes int offset and length; at the end this
        // returns 0.
        const int n = static_cast<int>(std::min<qint64>(maxSize, Size - At));
        if (n <= 0)
            return 0;
        // A failed page read reports -1 to QIODevice, which LoadColumnSnapshot then sees as a
        // failed read.
        if (sqlite3_blob_read(Blob, data, n, At) != SQLITE_OK)
            return -1;
        At += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    sqlite3_blob* Blob;
    int Size;
    int At = 0;
};
} // namespace

bool TSqliteReader::Read(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds)
{
    // Snapshots are off, so rows are read without an explicit transaction.
    if (SnapshotRows <= 0)
        return ReadRows(def, columns, rowIds);
    // One read transaction: the guard, the snapshot or the rows, and the snapshot written from
    // the rows all belong to the same state of the store. Writing from it fails when another
    // connection has changed the store since, and nothing is kept then.
    if (!Exec(QStringLiteral("BEGIN")))
        return ReadRows(def, columns, rowIds);
    // Set by ReadSnapshot to whether all three triggers exist, and passed on so that KeepSnapshot
    // does not create them again.
    bool guarded = false;
    if (ReadSnapshot(def, columns, rowIds, guarded)) {
        Exec(QStringLiteral("COMMIT"));
        return true;
    }
    // A rejected snapshot may have filled columns and rowIds; ReadRows clears both before reading.
    if (!ReadRows(def, columns, rowIds)) {
        Exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // Small tables keep no snapshot. The rollback also undoes a snapshot table or triggers created
    // before the blob write failed. Either way the rows read are returned.
    const bool kept = rowIds.size() >= static_cast<size_t>(SnapshotRows) && KeepSnapshot(def, columns, rowIds, guarded);
    Exec(kept ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    return true;
}

bool TSqliteReader::ReadSnapshot(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds,
                                 bool& guarded)
{
    sqlite3_stmt* stmt = nullptr;
    // The guard counts the three trigger names in sqlite_master; only a count of exactly 3 trusts
    // a snapshot.
    const QByteArray guardSql = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (%1, %2, %3)")
                                    .arg(SqlText(SnapshotTrigger(def.Name, SnapshotEvents[0])),
                                         SqlText(SnapshotTrigger(def.Name, SnapshotEvents[1])),
                                         SqlText(SnapshotTrigger(def.Name, SnapshotEvents[2])))
                                    .toUtf8();
    if (sqlite3_prepare_v2(Db, guardSql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Fail(stmt);
    // Without every trigger, a change made since the snapshot was written might not have removed
    // it, so it is not used.
    guarded = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 3;
    sqlite3_finalize(stmt);
    if (!guarded)
        return false;
    // One row gives the snapshot's rowid together with the table's current row count and largest
    // rowid, which check the decoded row ids.
    const QByteArray sql = QStringLiteral("SELECT rowid, (SELECT count(*) FROM %1), (SELECT max(rowid) FROM %1) "
                                          "FROM DiravirSnapshot WHERE TableName = ? AND Data IS NOT NULL")
                               .arg(TDatabase::Quote(def.Name))
                               .toUtf8();
    if (sqlite3_prepare_v2(Db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Fail(stmt);
    const QByteArray name = def.Name.toUtf8();
    // SQLITE_STATIC is enough because name outlives the statement, which is finalized before
    // returning.
    sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC);
    bool loaded = false;
    sqlite3_blob* blob = nullptr;
    // A flag of 0 opens the Data blob read-only, and it is streamed from that row rather than
    // copied.
    if (sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_blob_open(Db, "main", "DiravirSnapshot", "Data", sqlite3_column_int64(stmt, 0), 0, &blob) == SQLITE_OK) {
        const auto rows = static_cast<size_t>(sqlite3_column_int64(stmt, 1));
        const qint64 lastRowId = sqlite3_column_int64(stmt, 2);
        TBlobDevice bytes(blob);
        // Row ids renumbered by a VACUUM would make edits address the wrong rows; they can only
        // close gaps, which changes the count or the last id.
        loaded = LoadColumnSnapshot(bytes, def, columns, rowIds) && rowIds.size() == rows &&
                 (rows == 0 || rowIds.back() == lastRowId);
    }
    // sqlite3_blob_close accepts null when the open did not happen; the blob is closed before its
    // statement is finalized.
    sqlite3_blob_close(blob);
    sqlite3_finalize(stmt);
    return loaded;
}

bool TSqliteReader::KeepSnapshot(const TTableDef& def, const std::vector<TColumn>& columns,
                                 const std::vector<qint64>& rowIds, bool guarded)
{
    // A file opened read-only for being write-protected keeps no snapshot.
    if (sqlite3_db_readonly(Db, "main") == 1)
        return false;
    // Loading must not wait for another copy's write; the next load tries again.
    sqlite3_busy_timeout(Db, 0);
    bool kept = Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS DiravirSnapshot (TableName TEXT PRIMARY KEY, Data BLOB)"));
    // Triggers are created only when the guard found them missing. Each deletes this table's
    // snapshot row after any insert, update or delete, and the && chain stops at the first failed
    // statement.
    if (!guarded)
        for (const char* event : SnapshotEvents)
            kept = kept && Exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN "
                                               "DELETE FROM DiravirSnapshot WHERE TableName = %4; END")
                                    .arg(TDatabase::Quote(SnapshotTrigger(def.Name, event)), QString::fromLatin1(event).toUpper(),
                                         TDatabase::Quote(def.Name), SqlText(def.Name)));
    if (kept) {
        // The orders of the table's indexes go into the snapshot too: opening sorts by one.
        for (const TIndexDef& index : def.Indexes)
            for (const QString& field : index.Fields)
                if (const int c = def.FieldIndex(field); c >= 0)
                    columns[static_cast<size_t>(c)].Ranks(index.CaseInsensitive);
        const QByteArray bytes = SaveColumnSnapshot(def, columns, rowIds);
        const QByteArray name = def.Name.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        // TableName is the primary key, so INSERT OR REPLACE overwrites an earlier snapshot of the
        // same table.
        kept = sqlite3_prepare_v2(Db, "INSERT OR REPLACE INTO DiravirSnapshot (TableName, Data) VALUES (?, ?)", -1, &stmt,
                                  nullptr) == SQLITE_OK &&
               sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC) == SQLITE_OK &&
               sqlite3_bind_blob64(stmt, 2, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC) ==
                   SQLITE_OK &&
               sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
    }
    // The normal 5000 ms wait is restored for later reads on this connection.
    sqlite3_busy_timeout(Db, 5000);
    return kept;
}

bool TSqliteReader::ReadRows(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds)
{
    QStringList names;
    for (const auto& f : def.Fields)
        names.append(TDatabase::Quote(f.Name));
    const QString table = TDatabase::Quote(def.Name);
    // Rows come in rowid order; ReadSnapshot's check of the last id relies on this order of the
    // saved snapshot.
    const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(names.join(QStringLiteral(", ")), table).toUtf8();

    // The count only sizes the reservations; if it returns no row, expected stays 0 and reading
    // goes on without reserving.
    size_t expected = 0;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray countSql = QStringLiteral("SELECT count(*) FROM %1").arg(table).toUtf8();
    if (sqlite3_prepare_v2(Db, countSql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Fail(stmt);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        expected = static_cast<size_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    stmt = nullptr;

    if (sqlite3_prepare_v2(Db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return Fail(stmt);
    const int n = static_cast<int>(def.Fields.size());
    columns.clear();
    // One interning table per column, kept only for this call; a repeated value reuses the code of
    // its first occurrence.
    std::vector<TTextCodes> textCodes(static_cast<size_t>(n));
    std::vector<TCodeTable> numCodes(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        columns.emplace_back(IsTextType(def.Fields[c].Type));
        columns.back().Reserve(expected);
    }
    rowIds.clear();
    rowIds.reserve(expected);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rowIds.push_back(sqlite3_column_int64(stmt, 0));
        for (int c = 0; c < n; ++c) {
            TColumn& col = columns[static_cast<size_t>(c)];
            // Result column 0 is the rowid, so field c is read from column c + 1.
            const int at = c + 1;
            const int type = sqlite3_column_type(stmt, at);
            if (col.IsText()) {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, at));
                // A NULL text reads as empty text, so NULL and '' share one code.
                const std::string_view key(bytes ? bytes : "", bytes ? static_cast<size_t>(sqlite3_column_bytes(stmt, at)) : 0);
                TTextCodes& known = textCodes[static_cast<size_t>(c)];
                const size_t hash = HashBytes(key);
                size_t place = 0;
                // The lookup compares raw UTF-8 bytes; only a text not seen before is converted to
                // QString.
                std::uint32_t code = known.Table.Find(hash, [&](std::uint32_t k) { return known.Text(k) == key; }, place);
                if (code == TColumn::NoCode) {
                    code = col.AddText(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
                    // Put uses the place from the Find just above. The bytes and end offset are
                    // appended so that Text(code) finds this text on a later row.
                    known.Table.Put(place, hash, code);
                    known.Bytes.append(key);
                    known.Ends.push_back(known.Bytes.size());
                }
                col.AppendCode(code);
                continue;
            }
            double value = 0;
            bool blank = type == SQLITE_NULL;
            if (!blank && def.Fields[c].Type == TFieldType::Date)
                blank = !DayNumber(sqlite3_column_text(stmt, at), sqlite3_column_bytes(stmt, at), value);
            else if (!blank)
                value = sqlite3_column_double(stmt, at);
            if (blank) {
                col.AppendNum(0, true);
                continue;
            }
            // -0.0 compares equal to 0, so this assignment stores +0.0 and both zeros get one bit
            // pattern, one hash and one code.
            if (value == 0)
                value = 0;
            const size_t hash = HashNumber(value);
            size_t place = 0;
            // Blank codes are excluded because a blank cell holds 0 and would otherwise match a
            // real zero.
            std::uint32_t code = numCodes[static_cast<size_t>(c)].Find(hash, [&](std::uint32_t k) { return !col.IsBlankCode(k) && col.NumOfCode(k) == value; }, place);
            if (code == TColumn::NoCode) {
                code = col.AddNum(value, false);
                numCodes[static_cast<size_t>(c)].Put(place, hash, code);
            }
            col.AppendCode(code);
        }
    }
    // A step that stops with an error leaves the rows read so far in columns and rowIds; the
    // caller gets false with Error set.
    if (rc != SQLITE_DONE)
        return Fail(stmt);
    sqlite3_finalize(stmt);
    return true;
}

