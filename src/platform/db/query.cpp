/*
 * Runs SQL text as an in-memory table whose edits are cached and never written back. LoadRows
 * joins the statement lines and rewrites quoted engine-style table references to the bare table
 * name. On PostgreSQL it then quotes names whose stored spelling is not all lower case, using a
 * table-and-column map read from information_schema. It runs the statement forward-only and
 * derives one field per result column from the column's Qt type. ReplaceFields swaps in that
 * definition, and LoadFrom fills the rows.
 */
#include "platform/db/query.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "foundation/error.h"
#include "platform/db/database.h"

namespace {
// The definition a query starts from and rebuilds on every load: no fields, with "Query" as both
// the table name and the file name that messages show.
TTableDef QueryDef()
{
    TTableDef def;
    def.Name = QStringLiteral("Query");
    def.FileName = QStringLiteral("Query");
    return def;
}

// Words that stand bare in a query as SQL itself, never as the columns some tables name after them
// ("Group", "Default").
bool IsSqlWord(const QString& upper)
{
    // Built once on first use; the caller must pass the word already upper-cased, since the set
    // holds upper-case words only.
    static const QSet<QString> words = {
        QStringLiteral("ALL"),    QStringLiteral("AND"),      QStringLiteral("AS"),     QStringLiteral("ASC"),
        QStringLiteral("BETWEEN"), QStringLiteral("BY"),      QStringLiteral("CASE"),   QStringLiteral("CAST"),
        QStringLiteral("DEFAULT"), QStringLiteral("DESC"),    QStringLiteral("DISTINCT"), QStringLiteral("ELSE"),
        QStringLiteral("END"),    QStringLiteral("EXISTS"),   QStringLiteral("FALSE"),  QStringLiteral("FROM"),
        QStringLiteral("FULL"),   QStringLiteral("GROUP"),    QStringLiteral("HAVING"), QStringLiteral("IN"),
        QStringLiteral("INNER"),  QStringLiteral("IS"),       QStringLiteral("JOIN"),   QStringLiteral("LEFT"),
        QStringLiteral("LIKE"),   QStringLiteral("LIMIT"),    QStringLiteral("NOT"),    QStringLiteral("NULL"),
        QStringLiteral("OFFSET"), QStringLiteral("ON"),       QStringLiteral("OR"),     QStringLiteral("ORDER"),
        QStringLiteral("OUTER"),  QStringLiteral("RIGHT"),    QStringLiteral("SELECT"), QStringLiteral("THEN"),
        QStringLiteral("TRUE"),   QStringLiteral("UNION"),    QStringLiteral("WHEN"),   QStringLiteral("WHERE")};
    return words.contains(upper);
}

// The names of the database's tables and their columns by their lower-case spelling.
QHash<QString, QString> PostgresSpelling(TDatabase& db)
{
    QHash<QString, QString> spelling;
    QSqlQuery q(db.Handle());
    if (!q.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                               "WHERE table_schema = current_schema()")))
        throw db.Failure(q.lastError());
    // Table names and column names go into one map, so a column spelled like a table shares its
    // entry, and a later row with the same lower-case form overwrites an earlier one.
    while (q.next())
        for (int i = 0; i < 2; ++i) {
            const QString name = q.value(i).toString();
            spelling.insert(name.toLower(), name);
        }
    return spelling;
}

} // namespace

QString QuoteNamesAsSpelled(const QString& sql, const QHash<QString, QString>& spelling)
{
    // The text is scanned one token at a time: quoted runs, single non-name characters, and whole
    // names made of letters, digits and underscores.
    QString out;
    out.reserve(sql.size() + 16);
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        // Quoted names and texts are copied as they stand, doubled quotes included.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // The scan stops at the first unpaired quote of the same kind; a doubled one such as
            // the pair in 'it''s' is stepped over as part of the text.
            qsizetype end = i + 1;
            while (end < sql.size()) {
                if (sql.at(end) == c) {
                    if (end + 1 < sql.size() && sql.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // Adding one takes in the closing quote; the clamp covers an unterminated quote, which
            // is copied to the end of the statement.
            end = std::min(end + 1, sql.size());
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        // Digits are copied here one at a time when they start a token, so a number is never
        // looked up as a name.
        if (!c.isLetter() && c != QLatin1Char('_')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
            ++end;
        const QString word = sql.mid(i, end - i);
        qsizetype next = end;
        while (next < sql.size() && sql.at(next).isSpace())
            ++next;
        // Spaces between a name and its parenthesis still make it a call, so "count (x)" leaves
        // count bare.
        const bool call = next < sql.size() && sql.at(next) == QLatin1Char('(');
        const auto found = spelling.constFind(word.toLower());
        // A name is quoted only if its stored spelling differs from the lower-case form, since
        // PostgreSQL already finds all-lower-case names bare. For example, with "report"→"Report",
        // REPORT becomes "Report" quoted, but GROUP stays bare even if a column "Group" exists.
        if (!call && found != spelling.cend() && *found != word.toLower() && !IsSqlWord(word.toUpper()))
            out += QLatin1Char('"') + *found + QLatin1Char('"');
        else
            out += word;
        i = end;
    }
    return out;
}

// Cached updates make Post and Delete change only the rows in memory; CheckStore is empty because
// a query has no stored table to check.
TQuery::TQuery(QObject* parent) : TTable(QueryDef(), parent) { SetCachedUpdates(true); }

void TQuery::LoadRows()
{
    // Captures the name after the second colon, dropping an optional ".db" in any letter case and
    // spaces inside the quotes, so " :X:Items.DB " in double quotes becomes "Items" in double
    // quotes.
    static const QRegularExpression tableRef(QStringLiteral("\"\\s*:[^:\"]*:([^\":]+?)(?:\\.db)?\\s*\""),
                                             QRegularExpression::CaseInsensitiveOption);
    QString sql = Lines.join(QLatin1Char('\n'));
    sql.replace(tableRef, QStringLiteral("\"\\1\""));
    TDatabase& db = *DatabaseObject();
    // The spelling map is read again on every load, one extra catalogue query per run; names that
    // the replacement just quoted are copied unchanged.
    if (db.Engine() == TDatabaseEngine::Postgres)
        sql = QuoteNamesAsSpelled(sql, PostgresSpelling(db));
    QSqlQuery q(db.Handle());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw db.Failure(q.lastError());
    TTableDef def = QueryDef();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        TFieldDef f;
        f.Name = rec.fieldName(i);
        // Any integer type becomes Int32 and a double becomes Decimal with four decimals; every
        // other type, dates included, is held as text.
        switch (rec.field(i).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: f.Type = TFieldType::Int32; break;
        case QMetaType::Double: f.Type = TFieldType::Decimal; f.Decimals = 4; break;
        default: f.Type = TFieldType::Text;
        }
        def.Fields.append(f);
    }
    // This must come before LoadFrom, which builds one column per field of TableDef; it also drops
    // indexes and recompiles any filters against the new fields.
    ReplaceFields(def);
    // Without row ids the rows are numbered 1, 2, 3 in the order the statement returns them; an
    // expected count of zero reserves nothing.
    LoadFrom(q, false, 0);
}
