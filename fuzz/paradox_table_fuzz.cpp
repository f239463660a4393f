// Reads a Paradox table with its blob file from arbitrary bytes, as the importer and "paradox dump"
// do with a catalogue folder. The input is the table file's length (four bytes, little-endian),
// the table file and the blob file. Damaged input may only fail with TError; every record of a
// table that opens must read or fail with TError, and no input may keep the reader from ending.
// Seeds: fuzz/corpus/paradox_table, the shared sample tables in that form.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

#include "foundation/error.h"
#include "platform/db/paradox_table.h"

namespace {

bool WriteFile(const QString& path, const char* data, qsizetype size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data, size) == size;
}

// Files on a memory file system where there is one: each run writes two files.
QString WorkFolder()
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/paradox_fuzz_XXXXXX") : QString());
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    std::uint32_t tableSize = 0;
    std::memcpy(&tableSize, data, 4);
    const auto* bytes = reinterpret_cast<const char*>(data + 4);
    const qsizetype rest = static_cast<qsizetype>(size - 4);
    const qsizetype table = std::min<qsizetype>(tableSize, rest);
    const QString folder = WorkFolder();
    const QString tablePath = folder + QStringLiteral("/T.DB");
    const QString blobPath = folder + QStringLiteral("/T.MB");
    if (!WriteFile(tablePath, bytes, table))
        return 0;
    QFile::remove(blobPath);
    if (rest > table && !WriteFile(blobPath, bytes + table, rest - table))
        return 0;
    try {
        TParadoxTable source(tablePath, 1251);
        for (int r = 0; r < source.RecordCount(); ++r) {
            try {
                source.Record(r);
            } catch (const TError&) {
            }
        }
    } catch (const TError&) {
    }
    return 0;
}
