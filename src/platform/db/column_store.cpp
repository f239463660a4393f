/*
 * Implements the dictionary-coded column. Appending a value first maps it to a code through a
 * value-to-code look-up built on demand, then stores that code in the narrowest width, widening
 * all existing codes when a larger code arrives. Adding a distinct value invalidates the cached
 * ranks, and Load replaces the whole column and drops the look-up. Equality indexes bucket row
 * slots by code with a counting sort, merging a numeric blank into the group of 0.
 */
#include "platform/db/column_store.h"

#include <QIODevice>
#include <algorithm>
#include <limits>
#include <numeric>

// Remembered so that a later Widen reserves the full expected size in the wider vector, not just
// the rows so far.
void TColumn::Reserve(size_t rows)
{
    ReservedRows = rows;
    switch (Width) {
    case 1: Codes8.reserve(rows); break;
    case 2: Codes16.reserve(rows); break;
    case 4: Codes32.reserve(rows); break;
    default: break;
    }
}

void TColumn::Widen(std::uint32_t code)
{
    // Bytes this code needs: code 0 fits width 0, 200 needs 1, 300 needs 2, 70000 needs 4.
    const int need = code == 0 ? 0 : code <= 0xFF ? 1 : code <= 0xFFFF ? 2 : 4;
    if (need <= Width)
        return;
    const size_t capacity = std::max(Rows, ReservedRows);
    std::vector<std::uint8_t> c8;
    std::vector<std::uint16_t> c16;
    std::vector<std::uint32_t> c32;
    // Copies each existing code into the wider vector; while Width is 0, every row reads as code
    // 0.
    auto copyInto = [&](auto& target) {
        target.reserve(capacity);
        for (size_t s = 0; s < Rows; ++s)
            target.push_back(static_cast<typename std::remove_reference_t<decltype(target)>::value_type>(Code(s)));
    };
    if (need == 1)
        copyInto(c8);
    else if (need == 2)
        copyInto(c16);
    else
        copyInto(c32);
    // After the swaps only the new width's vector holds codes, and the old storage is freed with
    // the locals.
    Codes8.swap(c8);
    Codes16.swap(c16);
    Codes32.swap(c32);
    Width = need;
}

void TColumn::AppendCode(std::uint32_t code)
{
    // Example: 256 rows at width 1 and code 256 arriving. Every old code is copied into 16-bit
    // storage before the new one is pushed.
    Widen(code);
    switch (Width) {
    // Width 0 stores nothing per row; Code answers 0 for every slot.
    case 0: break;
    case 1: Codes8.push_back(static_cast<std::uint8_t>(code)); break;
    case 2: Codes16.push_back(static_cast<std::uint16_t>(code)); break;
    default: Codes32.push_back(code); break;
    }
    ++Rows;
}

std::uint32_t TColumn::AddText(QString text)
{
    const auto code = static_cast<std::uint32_t>(Texts.size());
    // A new value can fall between existing ones, so both cached rank orders become stale.
    ForgetRanks();
    // Only an existing look-up is kept current; when there is none, BuildLookup later picks this
    // text up from Texts.
    if (TextLookup)
        TextLookup->insert(text, code);
    Texts.push_back(std::move(text));
    return code;
}

std::uint32_t TColumn::AddNum(double value, bool blank)
{
    const auto code = static_cast<std::uint32_t>(Nums.size());
    ForgetRanks();
    // The blank is stored as 0, so NumAt reads 0. It stays out of the look-up, so a search for 0
    // finds a real zero first.
    if (blank) {
        BlankCode = code;
        value = 0;
    } else {
        if (value == 0) {
            value = 0; // -0 and 0 are one value
            ZeroCode = code;
        }
        if (NumLookup)
            NumLookup->emplace(value, code);
    }
    Nums.push_back(value);
    return code;
}

void TColumn::BuildLookup() const
{
    if (Text && !TextLookup) {
        TextLookup = std::make_unique<QHash<QString, std::uint32_t>>();
        TextLookup->reserve(static_cast<qsizetype>(Texts.size()));
        for (size_t c = 0; c < Texts.size(); ++c)
            TextLookup->insert(Texts[c], static_cast<std::uint32_t>(c));
    } else if (!Text && !NumLookup) {
        // Built lazily from the stored values. The blank code is skipped so it never shadows a
        // real 0.
        NumLookup = std::make_unique<std::unordered_map<double, std::uint32_t>>();
        NumLookup->reserve(Nums.size());
        for (size_t c = 0; c < Nums.size(); ++c)
            if (c != BlankCode)
                NumLookup->emplace(Nums[c], static_cast<std::uint32_t>(c));
    }
}

void TColumn::ForgetRanks()
{
    for (int m = 0; m < 2; ++m) {
        RanksKnown[m] = false;
        RankCache[m].clear();
    }
}

void TColumn::DropValueLookup() const
{
    TextLookup.reset();
    NumLookup.reset();
}

std::uint32_t TColumn::TextCode(const QString& text)
{
    const std::uint32_t code = FindText(text);
    return code != NoCode ? code : AddText(text);
}

std::uint32_t TColumn::NumCode(double value, bool blank)
{
    if (blank)
        return BlankCode != NoCode ? BlankCode : AddNum(0, true);
    // Both signs of zero go through ZeroCode instead of the hash, so they share one code.
    if (value == 0)
        return ZeroCode != NoCode ? ZeroCode : AddNum(0, false);
    BuildLookup();
    const auto hit = NumLookup->find(value);
    return hit != NumLookup->end() ? hit->second : AddNum(value, false);
}

std::uint32_t TColumn::FindText(const QString& text) const
{
    BuildLookup();
    const auto hit = TextLookup->constFind(text);
    return hit != TextLookup->constEnd() ? *hit : NoCode;
}

std::uint32_t TColumn::FindNum(double value) const
{
    // With no real 0, a search for 0 lands on the blank, which also reads as 0. The result is
    // NoCode when neither exists.
    if (value == 0)
        return ZeroCode != NoCode ? ZeroCode : BlankCode;
    BuildLookup();
    const auto hit = NumLookup->find(value);
    return hit != NumLookup->end() ? hit->second : NoCode;
}

const std::vector<std::uint32_t>& TColumn::Ranks(bool caseInsensitive) const
{
    std::vector<std::uint32_t>& ranks = RankCache[caseInsensitive ? 1 : 0];
    if (RanksKnown[caseInsensitive ? 1 : 0])
        return ranks;
    const size_t n = DistinctCount();
    std::vector<std::uint32_t> codes(n);
    std::iota(codes.begin(), codes.end(), 0u);
    // Text compares by UTF-16 units, optionally without case. For numbers the blank sorts before
    // every value, negatives included.
    auto compare = [&](std::uint32_t a, std::uint32_t b) -> int {
        if (Text)
            return Texts[a].compare(Texts[b], caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        const bool ba = a == BlankCode, bb = b == BlankCode;
        if (ba != bb)
            return ba ? -1 : 1;
        return Nums[a] < Nums[b] ? -1 : (Nums[b] < Nums[a] ? 1 : 0);
    };
    std::sort(codes.begin(), codes.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    ranks.assign(n, 0);
    std::uint32_t rank = 0;
    // Equal neighbours share a rank. Example: texts b, A, a give ranks 1, 0, 0 without case and 2,
    // 0, 1 with case.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && compare(codes[i - 1], codes[i]) != 0)
            ++rank;
        ranks[codes[i]] = rank;
    }
    RanksKnown[caseInsensitive ? 1 : 0] = true;
    return ranks;
}

void TColumn::Save(QDataStream& out) const
{
    // The header order must match Load: kind, row count, width, blank and zero codes, then the
    // distinct-value count.
    out << Text << quint64(Rows) << qint32(Width) << BlankCode << ZeroCode;
    if (Text) {
        out << quint64(Texts.size());
        for (const QString& t : Texts) {
            // A null text is written with size -1, so Load restores it as null rather than empty.
            out << qint32(t.isNull() ? -1 : t.size());
            out.writeRawData(reinterpret_cast<const char*>(t.constData()), static_cast<int>(t.size() * sizeof(QChar)));
        }
    } else {
        out << quint64(Nums.size());
        out.writeRawData(reinterpret_cast<const char*>(Nums.data()), static_cast<int>(Nums.size() * sizeof(double)));
    }
    const auto raw = [&](const auto& codes) {
        out.writeRawData(reinterpret_cast<const char*>(codes.data()), static_cast<int>(codes.size() * sizeof(codes[0])));
    };
    // Only the vector of the current width has elements, so the other two add no bytes.
    raw(Codes8);
    raw(Codes16);
    raw(Codes32);
    // Cached ranks are saved too, so a loaded column skips the sort.
    for (int m = 0; m < 2; ++m) {
        out << RanksKnown[m];
        if (RanksKnown[m])
            raw(RankCache[m]);
    }
}

bool TColumn::Load(QDataStream& in)
{
    bool text = false;
    quint64 rows = 0, distinct = 0;
    qint32 width = 0;
    in >> text >> rows >> width >> BlankCode >> ZeroCode >> distinct;
    // Refuses a kind other than the one this column was constructed for, and any width Code cannot
    // read.
    if (in.status() != QDataStream::Ok || text != Text || (width != 0 && width != 1 && width != 2 && width != 4) ||
        distinct > std::numeric_limits<std::uint32_t>::max() || rows > (quint64(1) << 40))
        return false;
    // A code beyond the values would be read out of bounds later, so it is refused here.
    if ((BlankCode != NoCode && BlankCode >= distinct) || (ZeroCode != NoCode && ZeroCode >= distinct) ||
        (rows > 0 && distinct == 0) || (width == 0 && distinct > 1))
        return false;
    const auto readRaw = [&](auto& target, size_t count) {
        using T = typename std::remove_reference_t<decltype(target)>::value_type;
        // A damaged count must not allocate beyond what the bytes can fill.
        if (count > static_cast<size_t>(std::min<qint64>(in.device()->bytesAvailable(), std::numeric_limits<int>::max())) / sizeof(T))
            return false;
        target.resize(count);
        const int bytes = static_cast<int>(count * sizeof(T));
        return in.readRawData(reinterpret_cast<char*>(target.data()), bytes) == bytes;
    };
    Texts.clear();
    Nums.clear();
    if (Text) {
        // Each text needs at least its 4-byte size, which bounds the count before resizing.
        if (distinct > static_cast<quint64>(in.device()->bytesAvailable()) / sizeof(qint32))
            return false;
        Texts.resize(distinct);
        for (QString& t : Texts) {
            // Sized exactly: QDataStream's own reading leaves room to grow in each of a hundred
            // thousand texts.
            qint32 size = 0;
            in >> size;
            if (size < -1 || in.status() != QDataStream::Ok || size * qint64(sizeof(QChar)) > in.device()->bytesAvailable())
                return false;
            // Size -1 leaves the element as a default, null QString.
            if (size < 0)
                continue;
            t = QString(size, Qt::Uninitialized);
            const int bytes = static_cast<int>(size * sizeof(QChar));
            if (in.readRawData(reinterpret_cast<char*>(t.data()), bytes) != bytes)
                return false;
        }
    } else if (!readRaw(Nums, distinct)) {
        return false;
    }
    Codes8.clear();
    Codes16.clear();
    Codes32.clear();
    Width = width;
    // ReservedRows follows rows, so a later Widen reserves room for the loaded size.
    Rows = ReservedRows = rows;
    const auto readCodes = [&](auto& codes) {
        // Every code must be below the distinct count, or TextAt and NumAt would index past the
        // values.
        return readRaw(codes, rows) && (rows == 0 || *std::max_element(codes.begin(), codes.end()) < distinct);
    };
    bool whole = true;
    switch (Width) {
    case 1: whole = readCodes(Codes8); break;
    case 2: whole = readCodes(Codes16); break;
    case 4: whole = readCodes(Codes32); break;
    default: break;
    }
    for (int m = 0; m < 2 && whole; ++m) {
        in >> RanksKnown[m];
        RankCache[m].clear();
        // A rank is at most the number of values less one.
        if (RanksKnown[m])
            whole = readRaw(RankCache[m], distinct) &&
                    (distinct == 0 || *std::max_element(RankCache[m].begin(), RankCache[m].end()) < distinct);
    }
    // Look-ups built for the previous content would map values to the wrong codes.
    DropValueLookup();
    return whole && in.status() == QDataStream::Ok;
}

std::uint32_t TColumn::EqualityGroup(std::uint32_t code) const
{
    // A blank joins 0 only when a real 0 exists; otherwise its own code is its group.
    if (!Text && code == BlankCode && ZeroCode != NoCode)
        return ZeroCode;
    return code;
}

// Counting sort. Start first counts rows per group, shifted by one; the running sum turns the
// counts into starts; then each slot goes to its group's next free place. Example: slots 5, 7, 9
// in groups 1, 0, 1 of 2 give Start 0, 1, 3 and Slots 7, 5, 9.
void TEqualityIndex::Build(const TColumn& column, const std::vector<int>& order)
{
    const size_t groups = column.DistinctCount();
    Start.assign(groups + 1, 0);
    for (int s : order)
        ++Start[column.EqualityGroup(column.Code(static_cast<size_t>(s))) + 1];
    std::partial_sum(Start.begin(), Start.end(), Start.begin());
    Slots.assign(order.size(), 0);
    std::vector<std::uint32_t> next(Start.begin(), Start.end() - 1);
    for (int s : order)
        Slots[next[column.EqualityGroup(column.Code(static_cast<size_t>(s)))]++] = s;
}

std::span<const int> TEqualityIndex::Rows(const TColumn& column, std::uint32_t code) const
{
    if (code == TColumn::NoCode)
        return {};
    const std::uint32_t group = column.EqualityGroup(code);
    // A code added after Build has no group yet and yields no rows.
    if (group + 1 >= Start.size())
        return {};
    return std::span<const int>(Slots.data() + Start[group], Start[group + 1] - Start[group]);
}
