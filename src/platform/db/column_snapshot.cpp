/*
 * Writes and reads a table snapshot laid out as a marker, then the field names and types, then the
 * row ids as raw 64-bit values, then each column's own bytes in field order. Loading checks every
 * part against the table definition and the device's remaining bytes. It gives up with false at
 * the first mismatch, so a snapshot of a changed schema or a cut file is simply not used.
 */
#include "platform/db/column_snapshot.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <limits>

namespace {
constexpr char Magic[] = "DIRAVIR-COLUMNS/1";

void Prepare(QDataStream& s)
{
    s.setVersion(QDataStream::Qt_6_4);
    // The host's own order: texts and codes are copied, not swapped.
    s.setByteOrder(QDataStream::LittleEndian);
}
} // namespace

QByteArray SaveColumnSnapshot(const TTableDef& def, const std::vector<TColumn>& columns, const std::vector<qint64>& rowIds)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    Prepare(out);
    // The marker is written with its terminating zero, and the loader compares the same number of
    // bytes.
    out.writeRawData(Magic, sizeof Magic);
    out << qint32(def.Fields.size());
    for (const TFieldDef& f : def.Fields)
        out << f.Name << qint32(f.Type);
    out << quint64(rowIds.size());
    // Ids go out as their in-memory bytes; the stream's byte order setting does not apply to raw
    // data.
    out.writeRawData(reinterpret_cast<const char*>(rowIds.data()), static_cast<int>(rowIds.size() * sizeof(qint64)));
    for (const TColumn& c : columns)
        c.Save(out);
    return bytes;
}

bool LoadColumnSnapshot(QIODevice& bytes, const TTableDef& def, std::vector<TColumn>& columns,
                        std::vector<qint64>& rowIds)
{
    QDataStream in(&bytes);
    Prepare(in);
    char magic[sizeof Magic] = {};
    if (in.readRawData(magic, sizeof magic) != sizeof magic || QByteArrayView(magic, sizeof magic) != QByteArrayView(Magic, sizeof Magic))
        return false;
    qint32 fields = 0;
    in >> fields;
    if (fields != def.Fields.size())
        return false;
    for (const TFieldDef& f : def.Fields) {
        QString name;
        qint32 type = 0;
        in >> name >> type;
        if (name != f.Name || type != qint32(f.Type))
            return false;
    }
    quint64 rows = 0;
    in >> rows;
    // The row count is refused when the ids alone would need more bytes than remain, before
    // anything is allocated.
    if (in.status() != QDataStream::Ok ||
        rows > static_cast<quint64>(std::min<qint64>(bytes.bytesAvailable(), std::numeric_limits<int>::max())) / sizeof(qint64))
        return false;
    rowIds.resize(rows);
    const int idBytes = static_cast<int>(rows * sizeof(qint64));
    if (in.readRawData(reinterpret_cast<char*>(rowIds.data()), idBytes) != idBytes)
        return false;
    columns.clear();
    for (const TFieldDef& f : def.Fields) {
        columns.emplace_back(IsTextType(f.Type));
        if (!columns.back().Load(in) || columns.back().Size() != rows)
            return false;
    }
    // Bytes left over after the last column also make the snapshot unusable.
    return in.status() == QDataStream::Ok && in.atEnd();
}
