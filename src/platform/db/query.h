#pragma once

#include <QHash>
#include <QStringList>

#include "platform/db/table.h"

// The statement with every bare name that spells a table or column of `spelling` (keyed by its
// lower-case form) in another letter case written quoted as the database spells it. Paradox's and
// SQLite's SQL take names in any case; PostgreSQL folds a bare name to lower case and then misses
// the names our tables keep in their own spelling ("USE" of the report list). Quoted names, texts,
// SQL's own words and names called as functions are left as they stand.
QString QuoteNamesAsSpelled(const QString& sql, const QHash<QString, QString>& spelling);

// A query object: SQL text run on one database, its result held in memory like a table, with
// cached updates (edits never reach the store). Table references written in the engine's form
// ":OMDB_Report:Report.db" are read as the stored table of that name ("Report").
class TQuery : public TTable
{
    Q_OBJECT
public:
    explicit TQuery(QObject* parent = nullptr);

    // The statement as lines; set while closed.
    void SetSQL(const QStringList& lines) { Lines = lines; }
    const QStringList& SQL() const { return Lines; }
    // The lines joined with line breaks, as messages show them.
    QString SQLText() const { return Lines.join(QStringLiteral("\r\n")); }

protected:
    void CheckStore() override {}
    void LoadRows() override;

private:
    QStringList Lines;
};
