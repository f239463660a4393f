// Reads the column snapshot of a small table from arbitrary bytes, as a damaged catalogue store
// would hand it over. Damaged input must be refused without reading out of bounds or allocating
// beyond what the bytes can fill; what is accepted must read in every row and come back unchanged
// from being saved and read again.
// Seeds: fuzz/corpus/column_snapshot, snapshots of a table of texts, numbers and blanks.
#include <QBuffer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/db/column_snapshot.h"

namespace {
const TTableDef& Def()
{
    static const TTableDef def = [] {
        TTableDef d;
        d.Name = QStringLiteral("Odd");
        d.Fields = ParseFieldList(QStringLiteral("ID:A10 Qty:I"));
        return d;
    }();
    return def;
}

bool Load(const QByteArray& bytes, std::vector<TColumn>& columns, std::vector<qint64>& ids)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return LoadColumnSnapshot(in, Def(), columns, ids);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::vector<TColumn> columns;
    std::vector<qint64> ids;
    if (!Load(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), columns, ids))
        return 0;
    std::vector<TColumn> again;
    std::vector<qint64> againIds;
    if (!Load(SaveColumnSnapshot(Def(), columns, ids), again, againIds) || againIds != ids)
        std::abort();
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < ids.size(); ++r) {
            const TColumn& a = columns[c];
            const TColumn& b = again[c];
            const double na = a.IsText() ? 0 : a.NumAt(r), nb = b.IsText() ? 0 : b.NumAt(r);
            // Bit for bit: the bytes may hold a NaN, which equals nothing.
            if (a.IsBlank(r) != b.IsBlank(r) || (a.IsText() && a.TextAt(r) != b.TextAt(r)) ||
                std::memcmp(&na, &nb, sizeof na) != 0)
                std::abort();
        }
    return 0;
}
