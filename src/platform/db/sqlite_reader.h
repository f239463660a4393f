#pragma once

#include <QString>
#include <vector>

#include "platform/db/column_store.h"
#include "platform/db/field_def.h"

// Reads a stored table through SQLite's own interface straight into column storage, on a
// read-only connection of its own: going through Qt SQL boxes every cell in a QVariant and
// copies every text, which made loading a large catalogue take seconds. Only committed rows are
// seen, so a connection with an open transaction must read its tables itself.
//
// With snapshotRows > 0, a table of at least that many rows also keeps a snapshot of its columns
// in the store (table DiravirSnapshot), and later reads decode the snapshot instead of the rows.
// Triggers on the table drop its snapshot in the same transaction as any change to its rows, by
// whatever program makes it; a table without those triggers (new, or dropped and created again)
// is read row by row. A store that cannot be written keeps no snapshots and is read as before.
class TSqliteReader
{
public:
    explicit TSqliteReader(const QString& filePath, int snapshotRows = 0);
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
    bool ReadRows(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds);
    bool ReadSnapshot(const TTableDef& def, std::vector<TColumn>& columns, std::vector<qint64>& rowIds, bool& guarded);
    bool KeepSnapshot(const TTableDef& def, const std::vector<TColumn>& columns, const std::vector<qint64>& rowIds,
                      bool guarded);
    bool Exec(const QString& sql);
    bool Fail(struct sqlite3_stmt* stmt);

    struct sqlite3* Db = nullptr;
    int SnapshotRows = 0;
    QString Error;
};

