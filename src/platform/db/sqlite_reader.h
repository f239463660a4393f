#pragma once

#include <QString>
#include <vector>

#include "platform/db/column_store.h"
#include "platform/db/field_def.h"

// Reads a stored table through SQLite's own interface straight into column storage, on a
// read-only connection of its own: going through Qt SQL boxes every cell in a QVariant and
// copies every text, which made loading a large catalogue take seconds. Only committed rows are
// seen, so a connection with an open transaction must read its tables itself.
class TSqliteReader
{
public:
    explicit TSqliteReader(const QString& filePath);
    ~TSqliteReader();
    TSqliteReader(const TSqliteReader&) = delete;
    TSqliteReader& operator=(const TSqliteReader&) = delete;

    // False when the file cannot be opened this way (the caller then reads through Qt SQL, which
    // reports the real problem).
    bool IsOpen() const { return Db != nullptr; }

    // All rows of the table in row id order; the columns follow def's fields. False with
    // ErrorText() set when the store refuses the read.
    bool Read(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds);
    const QString& ErrorText() const { return Error; }

private:
    struct sqlite3* Db = nullptr;
    QString Error;
};

