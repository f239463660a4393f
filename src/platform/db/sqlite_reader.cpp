#include "platform/db/sqlite_reader.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>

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
        const auto hash = static_cast<std::uint32_t>(fullHash);
        if ((Count + 1) * 2 > Slots.size())
            Grow();
        const size_t mask = Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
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
        Slots[place] = {static_cast<std::uint32_t>(hash), code};
        ++Count;
    }

private:
    struct TSlot
    {
        std::uint32_t Hash = 0;
        std::uint32_t Code = TColumn::NoCode;
    };
    void Grow()
    {
        std::vector<TSlot> old(std::max<size_t>(64, Slots.size() * 2));
        old.swap(Slots);
        const size_t mask = Slots.size() - 1;
        for (const TSlot& s : old)
            if (s.Code != TColumn::NoCode) {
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
    std::vector<size_t> Ends; // per code

    std::string_view Text(std::uint32_t code) const
    {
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
    return h ^ (h >> 29);
}

size_t HashNumber(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdull;
    return static_cast<size_t>(bits ^ (bits >> 33));
}

// "yyyy-MM-dd" as a day number; false for anything else, which reads as blank.
bool DayNumber(const unsigned char* text, int size, double& out)
{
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
    const QDate d(parts[0], parts[1], parts[2]);
    if (!d.isValid())
        return false;
    out = static_cast<double>(d.toJulianDay());
    return true;
}
} // namespace

TSqliteReader::TSqliteReader(const QString& filePath)
{
    if (filePath.isEmpty() || filePath == QLatin1String(":memory:"))
        return;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(Db);
        Db = nullptr;
        return;
    }
    sqlite3_busy_timeout(Db, 5000);
}

TSqliteReader::~TSqliteReader() { sqlite3_close(Db); }

bool TSqliteReader::Read(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds)
{
    QStringList names;
    for (const auto& f : def.Fields)
        names.append(TDatabase::Quote(f.Name));
    const QString table = TDatabase::Quote(def.Name);
    const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(names.join(QStringLiteral(", ")), table).toUtf8();
    auto fail = [&](sqlite3_stmt* stmt) {
        Error = QString::fromUtf8(sqlite3_errmsg(Db));
        sqlite3_finalize(stmt);
        return false;
    };

    size_t expected = 0;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray countSql = QStringLiteral("SELECT count(*) FROM %1").arg(table).toUtf8();
    if (sqlite3_prepare_v2(Db, countSql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return fail(stmt);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        expected = static_cast<size_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    stmt = nullptr;

    if (sqlite3_prepare_v2(Db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return fail(stmt);
    const int n = static_cast<int>(def.Fields.size());
    columns.clear();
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
            const int at = c + 1;
            const int type = sqlite3_column_type(stmt, at);
            if (col.IsText()) {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, at));
                const std::string_view key(bytes ? bytes : "", bytes ? static_cast<size_t>(sqlite3_column_bytes(stmt, at)) : 0);
                TTextCodes& known = textCodes[static_cast<size_t>(c)];
                const size_t hash = HashBytes(key);
                size_t place = 0;
                std::uint32_t code = known.Table.Find(hash, [&](std::uint32_t k) { return known.Text(k) == key; }, place);
                if (code == TColumn::NoCode) {
                    code = col.AddText(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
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
            if (value == 0)
                value = 0;
            const size_t hash = HashNumber(value);
            size_t place = 0;
            std::uint32_t code = numCodes[static_cast<size_t>(c)].Find(hash, [&](std::uint32_t k) { return !col.IsBlankCode(k) && col.NumOfCode(k) == value; }, place);
            if (code == TColumn::NoCode) {
                code = col.AddNum(value, false);
                numCodes[static_cast<size_t>(c)].Put(place, hash, code);
            }
            col.AppendCode(code);
        }
    }
    if (rc != SQLITE_DONE)
        return fail(stmt);
    sqlite3_finalize(stmt);
    return true;
}

