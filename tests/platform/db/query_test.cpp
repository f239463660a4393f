#include <gtest/gtest.h>

#include "platform/db/query.h"

namespace {

struct TSpellingCase
{
    const char* Sql;
    const char* Expected;
};

class QueryNames : public ::testing::TestWithParam<TSpellingCase>
{
};

TEST_P(QueryNames, BareNamesTakeTheDatabasesSpelling)
{
    const QHash<QString, QString> spelling = {{QStringLiteral("report"), QStringLiteral("Report")},
                                              {QStringLiteral("use"), QStringLiteral("USE")},
                                              {QStringLiteral("group"), QStringLiteral("Group")},
                                              {QStringLiteral("default"), QStringLiteral("Default")},
                                              {QStringLiteral("name"), QStringLiteral("Name")},
                                              {QStringLiteral("upper"), QStringLiteral("Upper")},
                                              {QStringLiteral("copies"), QStringLiteral("copies")}};
    EXPECT_EQ(QuoteNamesAsSpelled(QString::fromUtf8(GetParam().Sql), spelling), QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryNames,
    ::testing::Values(
        // The report list's own query, after the table reference is read.
        TSpellingCase{"SELECT *\nFROM \"Report\" T\nWHERE\nT.\"Group\" = 11\nAND\nUSE = 1",
                      "SELECT *\nFROM \"Report\" T\nWHERE\nT.\"Group\" = 11\nAND\n\"USE\" = 1"},
        // Any letter case; a name already spelled as stored in lower case needs no quotes.
        TSpellingCase{"select name, Copies from report where t.use=1", "select \"Name\", Copies from \"Report\" where t.\"USE\"=1"},
        // SQL's own words stay words even where a column is named after them.
        TSpellingCase{"SELECT * FROM Report GROUP BY Name ORDER BY Name DEFAULT",
                      "SELECT * FROM \"Report\" GROUP BY \"Name\" ORDER BY \"Name\" DEFAULT"},
        // Texts, quoted names with doubled quotes and function calls are left alone.
        TSpellingCase{"SELECT 'use it''s name', \"a\"\"use\" FROM report WHERE UPPER (Name) = 'USE'",
                      "SELECT 'use it''s name', \"a\"\"use\" FROM \"Report\" WHERE UPPER (\"Name\") = 'USE'"},
        // A text left open runs to the end without a name inside it being touched.
        TSpellingCase{"SELECT 'name", "SELECT 'name"},
        TSpellingCase{"", ""}));

} // namespace
