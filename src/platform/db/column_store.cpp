#include "platform/db/column_store.h"

#include <algorithm>
#include <numeric>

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
    const int need = code == 0 ? 0 : code <= 0xFF ? 1 : code <= 0xFFFF ? 2 : 4;
    if (need <= Width)
        return;
    const size_t capacity = std::max(Rows, ReservedRows);
    std::vector<std::uint8_t> c8;
    std::vector<std::uint16_t> c16;
    std::vector<std::uint32_t> c32;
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
    Codes8.swap(c8);
    Codes16.swap(c16);
    Codes32.swap(c32);
    Width = need;
}

void TColumn::AppendCode(std::uint32_t code)
{
    Widen(code);
    switch (Width) {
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
    if (TextLookup)
        TextLookup->insert(text, code);
    Texts.push_back(std::move(text));
    return code;
}

std::uint32_t TColumn::AddNum(double value, bool blank)
{
    const auto code = static_cast<std::uint32_t>(Nums.size());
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
        NumLookup = std::make_unique<std::unordered_map<double, std::uint32_t>>();
        NumLookup->reserve(Nums.size());
        for (size_t c = 0; c < Nums.size(); ++c)
            if (c != BlankCode)
                NumLookup->emplace(Nums[c], static_cast<std::uint32_t>(c));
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
    if (value == 0)
        return ZeroCode != NoCode ? ZeroCode : BlankCode;
    BuildLookup();
    const auto hit = NumLookup->find(value);
    return hit != NumLookup->end() ? hit->second : NoCode;
}

std::vector<std::uint32_t> TColumn::Ranks(bool caseInsensitive) const
{
    const size_t n = DistinctCount();
    std::vector<std::uint32_t> codes(n);
    std::iota(codes.begin(), codes.end(), 0u);
    auto compare = [&](std::uint32_t a, std::uint32_t b) -> int {
        if (Text)
            return Texts[a].compare(Texts[b], caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        const bool ba = a == BlankCode, bb = b == BlankCode;
        if (ba != bb)
            return ba ? -1 : 1;
        return Nums[a] < Nums[b] ? -1 : (Nums[b] < Nums[a] ? 1 : 0);
    };
    std::sort(codes.begin(), codes.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    std::vector<std::uint32_t> ranks(n);
    std::uint32_t rank = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && compare(codes[i - 1], codes[i]) != 0)
            ++rank;
        ranks[codes[i]] = rank;
    }
    return ranks;
}

std::uint32_t TColumn::EqualityGroup(std::uint32_t code) const
{
    if (!Text && code == BlankCode && ZeroCode != NoCode)
        return ZeroCode;
    return code;
}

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
    if (group + 1 >= Start.size())
        return {};
    return std::span<const int>(Slots.data() + Start[group], Start[group + 1] - Start[group]);
}
