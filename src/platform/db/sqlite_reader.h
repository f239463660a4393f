#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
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

// Reads the tables of one SQLite file on a second thread while the caller opens them in order:
// the thread takes them from the end of the list, the caller from the front, so each table is
// read once by whichever gets to it first. While one is alive, a table opened from that file takes
// the rows read ahead for it. Only for a sequence that writes nothing to the file meanwhile.
class TSqlitePrefetch
{
public:
    TSqlitePrefetch(const QString& filePath, std::vector<TTableDef> defs);
    ~TSqlitePrefetch();
    TSqlitePrefetch(const TSqlitePrefetch&) = delete;
    TSqlitePrefetch& operator=(const TSqlitePrefetch&) = delete;

    // The rows read ahead for the table, waiting while the thread is still reading them; false
    // when the caller is to read the table itself.
    static bool Take(const QString& filePath, const TTableDef& def, std::vector<TColumn>& columns,
                     std::vector<qint64>& rowIds);

private:
    enum class TState { Waiting, Reading, Read, Taken };
    struct TEntry
    {
        TTableDef Def;
        TState State = TState::Waiting;
        bool Ok = false;
        std::vector<TColumn> Columns;
        std::vector<qint64> RowIds;
    };
    void Work();

    QString Path;
    std::vector<TEntry> Entries;
    std::mutex Lock;
    std::condition_variable Done;
    std::thread Worker;
};
