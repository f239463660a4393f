/*
 * Tests the filter language compiled by TFilter against an in-memory set of rows built from one
 * small table definition. The tests check which rows each expression matches, which top-level
 * equalities it exposes for narrowing, and what error text a bad expression raises. A final test
 * checks that TFilterCache returns filters that behave like freshly compiled ones. TRowSet stores
 * the rows column by column, one TColumn per field, made text or numeric by IsTextType on the
 * field's type.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/error.h"
#include "platform/db/filter.h"
#include "platform/db/filter_cache.h"

namespace {
// ID, Color and Name must be text fields, as the "ID = 5" error case requires; the other four
// fields are numeric.
TTableDef Def()
{
    TTableDef def;
    def.Name = QStringLiteral("FrnArt");
    def.FileName = QStringLiteral("FrnArt.DB");
    def.Fields = ParseFieldList(QStringLiteral("ID:A30 Color:A10 FFHMin:S FFHMax:S DornMassMin:N2 Direct:S Name:A20"));
    return def;
}

struct TRowSet
{
    std::vector<TColumn> Columns;
    explicit TRowSet(const TTableDef& def)
    {
        for (const auto& f : def.Fields)
            Columns.emplace_back(IsTextType(f.Type));
    }
    // cells must hold one string per column, in field order. An empty cell in a numeric column is
    // appended as a blank, which the filter compares as 0.
    void Add(const QStringList& cells)
    {
        for (size_t i = 0; i < Columns.size(); ++i) {
            TColumn& c = Columns[i];
            const QString& v = cells[static_cast<qsizetype>(i)];
            if (c.IsText())
                c.AppendText(v);
            else
                c.AppendNum(v.toDouble(), v.isEmpty());
        }
    }
};

// Returns the message of the TError raised by Compile, or an empty string when the text compiles;
// any other exception type passes through.
QString Error(const QString& text)
{
    try {
        TFilter::Compile(text, Def());
    } catch (const TError& e) {
        return e.Message();
    }
    return QString();
}
} // namespace

TEST(Filter, LanguageOfTheEngine)
{
    const TTableDef def = Def();
    TRowSet rows(def);
    rows.Add({"E1", "W", "100", "200", "37.5", "3", "O'Neil"});
    rows.Add({"E1", "", "100", "200", "37.5", "1", ""});
    // The lower-case "e1" and the blank numeric cells make this row fail every ID='E1' case while
    // matching "FFHMin = 0 and Direct = 0".
    rows.Add({"e1", "W", "", "", "", "", "Ёлка"});
    struct TCase
    {
        const char* Text;
        std::vector<bool> Expected;
    } cases[] = {
        {"FFHMin <= 140 and FFHMax >= 140 and DornMassMin <= 37.50 and (Direct = 3 or Direct = 1) and ID='E1' and Color = 'W' ",
         {true, false, false}},
        {"ID='E1' and Color = '' ", {false, true, false}},
        {"  id  =  'E1'  ", {true, true, false}}, // field names ignore case, text does not
        {"\"Color\"='W'", {true, false, true}},
        {"FFHMin = 0 and Direct = 0", {false, false, true}}, // blank compares as 0
        {"not (Color = 'W') or Name = 'O''Neil'", {true, true, false}},
        {"DornMassMin > 37.4 and DornMassMin < 37.6", {true, true, false}},
        {"Direct <> 3", {false, true, true}},
        {"Name > 'Z'", {false, false, true}}, // text order by code page bytes
        {"Direct = -1 or FFHMax >= +200", {true, true, false}},
        {"", {true, true, true}},
    };
    for (const auto& c : cases) {
        // Each text is compiled once, and the same filter is then checked against every row by its
        // index.
        const auto f = TFilter::Compile(QString::fromUtf8(c.Text), def);
        for (size_t r = 0; r < c.Expected.size(); ++r)
            EXPECT_EQ(f->Matches(rows.Columns, r), c.Expected[r]) << c.Text << " row " << r;
    }
}

TEST(Filter, TopLevelEqualitiesFeedNarrowing)
{
    const auto f = TFilter::Compile(QStringLiteral("ID='E1' and (Color='W' or Color='') and 5 = Direct"), Def());
    // Only ID='E1' and 5 = Direct are top-level conjuncts. The parenthesised or adds none, and a
    // constant written on the left still counts, giving Num 5.
    ASSERT_EQ(f->Equalities().size(), 2u);
    EXPECT_EQ(f->Equalities()[0].Text, QStringLiteral("E1"));
    EXPECT_EQ(f->Equalities()[1].Num, 5);
    EXPECT_TRUE(TFilter::Compile(QStringLiteral("not ID='E1'"), Def())->Equalities().empty());
    EXPECT_TRUE(TFilter::Compile(QStringLiteral("ID='E1' or ID='E2'"), Def())->Equalities().empty());
}

TEST(Filter, BadTextsRaiseErrorsThatSayWhereAndWhat)
{
    struct TCase
    {
        const char* Text;
        const char* Says;
    } cases[] = {
        {"Colour = 'W'", "Поле [Colour] не найдено в таблице FrnArt.DB (позиция 1)"},
        {"ID = 'E1", "позиции 6: не закрыта кавычка текста"},
        {"ID = 'E1' and", "в конце выражения"},
        {"(ID = 'E1'", "ожидается \")\""},
        {"ID 'E1'", "позиции 4: ожидается операция сравнения"},
        {"ID = 5", "поле [ID] текстовое"},
        {"Direct = 'x'", "не число"},
        {"ID = 'a' ID", "лишний текст"},
        {"ID ! 'a'", "неизвестная операция"},
        {"ID = 'a' # 1", "недопустимый символ \"#\""},
        {"'a' = 'a'", "без поля"},
        {"\"ID = 'a'", "не закрыта кавычка имени поля"},
        {"FFHMin = 12abc", "неверное число"},
    };
    for (const auto& c : cases) {
        // A case passes when its fragment appears anywhere in the message. Positions count from 1:
        // in "ID = 'E1" the opening quote is character 6.
        const QString message = Error(QString::fromUtf8(c.Text));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says))) << c.Text << " -> " << message.toStdString();
    }
}

// Filters served from the shape cache select the same rows, narrow through the same equalities
// and fail with the same messages as filters compiled from their own texts.
TEST(Filter, CachedShapesBehaveLikeCompiledTexts)
{
    const TTableDef def = Def();
    TRowSet rows(def);
    rows.Add({"E1", "W", "100", "200", "37.5", "3", "x"});
    rows.Add({"E2", "", "120", "", "12", "1", "O'Neil"});
    rows.Add({"", "B", "", "90", "", "", ""});
    // The quoted "FFHMax" spelling makes the generated texts also cover quoted field names.
    const QStringList fields = {"ID", "Color", "FFHMin", "\"FFHMax\"", "DornMassMin", "Direct", "Name"};
    // Quoted numbers, bare numbers against text fields and the malformed 1.2.3 make many texts
    // fail, so the error path is compared too.
    const QStringList values = {"'E1'", "'E2'", "''", "'O''Neil'", "'W'", "100", "120", "-3", "37.5", "'37.5'",
                                "'12'", "'x'", "1.2.3", "0", "'B'", "200"};
    const QStringList ops = {"=", "<>", "<", ">=", "<="};
    const QStringList joins = {" and ", " or ", " and not "};
    // The fixed seed keeps all 4000 texts identical from run to run, so a failing text can be
    // reproduced.
    std::mt19937 rng(7);
    auto pick = [&](const QStringList& from) { return from[static_cast<qsizetype>(rng() % static_cast<unsigned>(from.size()))]; };
    TFilterCache cache;
    int bound = 0;
    for (int i = 0; i < 4000; ++i) {
        QString text;
        // Each text has one to three comparisons, and about one comparison in three is wrapped in
        // parentheses.
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                text += pick(joins);
            const QString cmp = pick(fields) + QLatin1Char(' ') + pick(ops) + QLatin1Char(' ') + pick(values);
            text += rng() % 3 == 0 ? QLatin1Char('(') + cmp + QLatin1Char(')') : cmp;
        }
        std::shared_ptr<const TFilter> direct, cached;
        QString directError, cachedError;
        try {
            direct = TFilter::Compile(text, def);
        } catch (const TError& e) {
            directError = e.Message();
        }
        try {
            cached = cache.Get(text, def);
        } catch (const TError& e) {
            cachedError = e.Message();
        }
        // The messages must be equal. When both texts compile, both messages stay empty.
        ASSERT_EQ(cachedError, directError) << text.toStdString();
        if (!direct)
            continue;
        ++bound;
        // The cached filter must report the caller's own text, not the text of whatever earlier
        // entry it was served from.
        EXPECT_EQ(cached->Text(), text);
        for (size_t r = 0; r < 3; ++r)
            ASSERT_EQ(cached->Matches(rows.Columns, r), direct->Matches(rows.Columns, r)) << text.toStdString() << " row " << r;
        ASSERT_EQ(cached->Equalities().size(), direct->Equalities().size()) << text.toStdString();
        for (size_t e = 0; e < direct->Equalities().size(); ++e) {
            EXPECT_EQ(cached->Equalities()[e].Field, direct->Equalities()[e].Field);
            EXPECT_EQ(cached->Equalities()[e].IsText, direct->Equalities()[e].IsText);
            if (direct->Equalities()[e].IsText)
                EXPECT_EQ(cached->Equalities()[e].Text, direct->Equalities()[e].Text);
            else
                EXPECT_EQ(cached->Equalities()[e].Num, direct->Equalities()[e].Num);
        }
    }
    // bound counts the texts that compiled. Requiring more than 500 of the 4000 keeps the match
    // comparison from passing with almost nothing tested.
    EXPECT_GT(bound, 500);
}
