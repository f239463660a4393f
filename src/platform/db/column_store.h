#pragma once

#include <QDataStream>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

// The rows of one column. Each distinct value is kept once and every row holds only its value's
// code, in as few bytes as the number of distinct values allows (none while there is a single
// value, then 1, 2 or 4): catalogue columns repeat a handful of codes, colours and units over a
// hundred thousand rows. Text columns keep QString (empty = blank); the other columns keep a
// double, and a blank reads as 0, so that filters compare without conversions.
class TColumn
{
public:
    static constexpr std::uint32_t NoCode = 0xFFFFFFFFu;

    explicit TColumn(bool isText = false) : Text(isText) {}

    bool IsText() const { return Text; }
    size_t Size() const { return Rows; }
    size_t DistinctCount() const { return Text ? Texts.size() : Nums.size(); }

    std::uint32_t Code(size_t slot) const
    {
        switch (Width) {
        case 0: return 0;
        case 1: return Codes8[slot];
        case 2: return Codes16[slot];
        default: return Codes32[slot];
        }
    }
    const QString& TextAt(size_t slot) const { return Texts[Code(slot)]; }
    double NumAt(size_t slot) const { return Nums[Code(slot)]; }
    bool IsBlank(size_t slot) const { return Text ? TextAt(slot).isEmpty() : Code(slot) == BlankCode; }
    const QString& TextOfCode(std::uint32_t code) const { return Texts[code]; }
    double NumOfCode(std::uint32_t code) const { return Nums[code]; }
    bool IsBlankCode(std::uint32_t code) const { return Text ? Texts[code].isEmpty() : code == BlankCode; }

    void Reserve(size_t rows);
    void AppendText(const QString& text) { AppendCode(TextCode(text)); }
    void AppendNum(double value, bool blank) { AppendCode(NumCode(value, blank)); }
    void AppendCode(std::uint32_t code);

    // The code of a value, added to the distinct values when new.
    std::uint32_t TextCode(const QString& text);
    std::uint32_t NumCode(double value, bool blank);
    // A new distinct value without looking for it first: for readers that know it is new.
    std::uint32_t AddText(QString text);
    std::uint32_t AddNum(double value, bool blank);
    // The code of a value, NoCode when no row ever had it; a number finds the blank code too
    // when it is 0 and no row holds a real 0.
    std::uint32_t FindText(const QString& text) const;
    std::uint32_t FindNum(double value) const;

    // Every code's place in the column's order (ties share a place): text by UTF-16 units,
    // optionally without case; numbers with blanks first. Kept until a value is added: sorting a
    // key column's hundred thousand texts is a good part of opening a table.
    const std::vector<std::uint32_t>& Ranks(bool caseInsensitive) const;

    // The codes grouped for equality: a number's blank joins the group of 0, as it compares as 0.
    std::uint32_t EqualityGroup(std::uint32_t code) const;

    // Drops the look-up from values to codes, rebuilt when next needed: it doubles the memory of
    // columns whose values hardly repeat, and loaded catalogues rarely change.
    void DropValueLookup() const;

    // The column as bytes and back, for the snapshots a store keeps of its large tables. Load
    // gives false for bytes that are not a whole, consistent column.
    void Save(QDataStream& out) const;
    bool Load(QDataStream& in);

private:
    void Widen(std::uint32_t code);
    void ForgetRanks();
    void BuildLookup() const;

    bool Text = false;
    size_t Rows = 0;
    size_t ReservedRows = 0;
    int Width = 0;
    std::vector<std::uint8_t> Codes8;
    std::vector<std::uint16_t> Codes16;
    std::vector<std::uint32_t> Codes32;
    std::vector<QString> Texts;
    std::vector<double> Nums;
    std::uint32_t BlankCode = NoCode;
    std::uint32_t ZeroCode = NoCode;
    mutable std::unique_ptr<QHash<QString, std::uint32_t>> TextLookup;
    mutable std::unique_ptr<std::unordered_map<double, std::uint32_t>> NumLookup;
    mutable std::vector<std::uint32_t> RankCache[2]; // case-sensitive, case-insensitive
    mutable bool RanksKnown[2] = {false, false};
};

// Rows of a table grouped by the value of one column, each group in the order the rows had when
// it was built: one array of slots and where each code's group starts.
struct TEqualityIndex
{
    std::vector<std::uint32_t> Start; // per group, and one past the last
    std::vector<int> Slots;

    void Build(const TColumn& column, const std::vector<int>& order);
    std::span<const int> Rows(const TColumn& column, std::uint32_t code) const;
};
