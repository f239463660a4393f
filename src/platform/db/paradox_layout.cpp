/*
 * Checks a Paradox table file's header and its chain of data blocks, and returns the layout it
 * read. CheckParadoxLayout first reads the fixed common header to learn the header size, version,
 * block size and field count. It then reads the whole header, which it checks against that size.
 * FieldLength checks each field's type and size, and the field lengths must sum to the record
 * size. The walk over the data blocks, decrypted when a key is set, must visit each block once and
 * count exactly the header's records. Every failure throws TError prefixed with the given name.
 */
#include "platform/db/paradox_layout.h"

#include <QFile>
#include <QtEndian>
#include <vector>
extern "C" {
#include <paradox.h>
// Exported by pxlib without a header; the data blocks of an encrypted table are decrypted with it.
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize,
                         unsigned long blockno);
}

#include "foundation/error.h"

namespace {

// Offsets in the common header of every Paradox file.
constexpr int CommonHeaderSize = 0x58;
constexpr int AtRecordSize = 0x00;
constexpr int AtHeaderSize = 0x02;
constexpr int AtFileType = 0x04;
constexpr int AtMaxTableSize = 0x05;
constexpr int AtNumRecords = 0x06;
constexpr int AtFileBlocks = 0x0C;
constexpr int AtFirstBlock = 0x0E;
constexpr int AtNumFields = 0x21;
constexpr int AtEncryption1 = 0x25;
constexpr int AtVersionId = 0x39;
// Tables of version 4.0 and later carry a data header after it.
constexpr int DataHeaderVersion = 5;
constexpr int DataHeaderEnd = 0x78;
constexpr int AtEncryption2 = 0x5C;
constexpr int AtCodePage = 0x6A;
// Marks that the key sits in the data header.
constexpr std::uint32_t EncryptionInDataHeader = 0xFF00FF00u;
// The header of a data block: next block, previous block, bytes of the records after the first.
constexpr int BlockHeaderSize = 6;
// The header may declare 1 to 255 fields; the count is refused before any per-field offset is
// computed from it.
constexpr int MaxFields = 255;

template <class T>
T Le(const QByteArray& bytes, int at)
{
    // Reads an unaligned little-endian value at byte `at`. Offsets below 0x58 come from the common
    // header. The later ones (0x5C, 0x6A) come from the full header, which the names check makes
    // longer than 0x78 bytes whenever a data header exists.
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// The record size a field of this type takes, or 0 when the type or size is not one pxlib reads.
int FieldLength(int type, int size)
{
    // A zero return makes the caller reject the field, so pxlib never sees a type or size it
    // cannot read.
    switch (type) {
    case pxfAlpha:
    case pxfBytes: return size >= 1 ? size : 0;
    case pxfShort: return size == 2 ? 2 : 0;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
    case pxfTime: return size == 4 ? 4 : 0;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp: return size == 8 ? 8 : 0;
    case pxfLogical: return size == 1 ? 1 : 0;
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: return size >= 10 ? size : 0; // a leader of the value and ten bytes pointing into the .MB
    // Any place count from 0 to 32 maps to 17 bytes, e.g. size 2 gives length 17 and Decimals 2.
    case pxfBCD: return size <= 32 ? 17 : 0;       // the size is the number of places; the value takes 17 bytes
    default: return 0;
    }
}

} // namespace

TParadoxLayout CheckParadoxLayout(QFile& file, const QString& name)
{
    const auto fail = [&](const QString& what) { return TError(QStringLiteral("%1: %2").arg(name, what)); };
    const qint64 fileSize = file.size();
    if (!file.seek(0))
        throw fail(file.errorString());
    const QByteArray common = file.read(CommonHeaderSize);
    if (common.size() < CommonHeaderSize)
        throw fail(QStringLiteral("не является таблицей Paradox (файл короче заголовка)"));

    TParadoxLayout layout;
    const int fileType = static_cast<unsigned char>(common[AtFileType]);
    if (fileType > pxfFileTypIncSecIndexG)
        throw fail(QStringLiteral("не является таблицей Paradox"));
    // Of the file types up to the secondary-index limit, only the two data-table kinds pass.
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        throw fail(QStringLiteral("не является таблицей данных Paradox (это файл индекса)"));
    layout.VersionId = static_cast<unsigned char>(common[AtVersionId]);
    if (layout.VersionId < 3 || layout.VersionId > 12)
        throw fail(QStringLiteral("неизвестная версия таблицы Paradox (%1)").arg(layout.VersionId));
    const int maxTableSize = static_cast<unsigned char>(common[AtMaxTableSize]);
    if (maxTableSize != 1 && maxTableSize != 2 && maxTableSize != 3 && maxTableSize != 4 && maxTableSize != 8
        && maxTableSize != 16 && maxTableSize != 32)
        throw fail(QStringLiteral("повреждён заголовок таблицы (размер блока %1 КБ)").arg(maxTableSize));
    // E.g. a size byte of 4 gives 4096-byte blocks.
    layout.BlockSize = maxTableSize * 1024;
    layout.RecordSize = Le<std::uint16_t>(common, AtRecordSize);
    layout.HeaderSize = Le<std::uint16_t>(common, AtHeaderSize);
    layout.FileBlocks = Le<std::uint16_t>(common, AtFileBlocks);
    layout.Records = Le<std::int32_t>(common, AtNumRecords);
    const int fieldCount = Le<std::int16_t>(common, AtNumFields);
    // A record must fit in one block after the 6-byte block header: with 2048-byte blocks, at most
    // 2042 bytes.
    if (layout.RecordSize == 0 || layout.RecordSize > layout.BlockSize - BlockHeaderSize)
        throw fail(QStringLiteral("повреждён заголовок таблицы (размер записи %1 байт)").arg(layout.RecordSize));
    if (fieldCount < 1 || fieldCount > MaxFields)
        throw fail(QStringLiteral("повреждён заголовок таблицы (число полей %1)").arg(fieldCount));
    const bool dataHeader = layout.VersionId >= DataHeaderVersion;
    const int fieldInfoAt = dataHeader ? DataHeaderEnd : CommonHeaderSize;
    // Field types and sizes, the table name's pointer, one pointer per field name, the table name,
    // then the field names themselves.
    const int tableNameLength = layout.VersionId >= 12 ? 261 : 79;
    // E.g. version 7 with 3 fields: 0x78 + 6 + 4 + 12 + 79 = 221.
    const int namesAt = fieldInfoAt + fieldCount * 2 + 4 + fieldCount * 4 + tableNameLength;
    // Each field name needs at least its terminating NUL, hence the extra fieldCount bytes.
    if (layout.HeaderSize < namesAt + fieldCount)
        throw fail(QStringLiteral("повреждён заголовок таблицы (заголовок в %1 байт не вмещает %2 полей)")
                       .arg(layout.HeaderSize)
                       .arg(fieldCount));
    if (fileSize < layout.HeaderSize)
        throw fail(QStringLiteral("файл обрезан (%1 байт, заголовок %2 байт)").arg(fileSize).arg(layout.HeaderSize));
    file.seek(0);
    const QByteArray header = file.read(layout.HeaderSize);
    if (header.size() < layout.HeaderSize)
        throw fail(file.errorString());

    layout.Encryption = Le<std::uint32_t>(header, AtEncryption1);
    // The sentinel is valid only when a data header exists to hold the real key.
    if (layout.Encryption == EncryptionInDataHeader) {
        if (!dataHeader)
            throw fail(QStringLiteral("повреждён заголовок таблицы (ключ шифрования)"));
        layout.Encryption = Le<std::uint32_t>(header, AtEncryption2);
    }
    // Tables without a data header give 0, which the caller reads as "no code page named".
    layout.CodePage = dataHeader ? Le<std::uint16_t>(header, AtCodePage) : 0;

    int recordBytes = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const int type = static_cast<unsigned char>(header[fieldInfoAt + 2 * i]);
        const int size = static_cast<unsigned char>(header[fieldInfoAt + 2 * i + 1]);
        const int length = FieldLength(type, size);
        if (length == 0)
            throw fail(QStringLiteral("повреждён заголовок таблицы (поле %1: тип %2, размер %3)").arg(i + 1).arg(type).arg(size));
        // Decimals is kept only for BCD, where the size byte is the number of places.
        layout.Fields.append({type, length, type == pxfBCD ? size : 0});
        recordBytes += length;
    }
    if (recordBytes != layout.RecordSize)
        throw fail(QStringLiteral("повреждён заголовок таблицы (поля занимают %1 байт, запись %2 байт)")
                       .arg(recordBytes)
                       .arg(layout.RecordSize));
    int names = 0;
    // Counts NUL terminators from the first name on; it stops at the header's end, so a header
    // short of names fails below.
    for (int at = namesAt; at < layout.HeaderSize && names < fieldCount; ++at)
        if (header[at] == '\0')
            ++names;
    if (names < fieldCount)
        throw fail(QStringLiteral("повреждён заголовок таблицы (имена полей)"));

    // E.g. a 2048-byte header with 3 blocks of 2048 needs 8192 bytes.
    const qint64 needed = static_cast<qint64>(layout.HeaderSize) + static_cast<qint64>(layout.FileBlocks) * layout.BlockSize;
    if (fileSize < needed)
        throw fail(QStringLiteral("файл обрезан (%1 байт вместо %2)").arg(fileSize).arg(needed));
    // E.g. (2048 - 6) / 100 gives 20 records per block for a 100-byte record.
    const qint64 perBlock = (layout.BlockSize - BlockHeaderSize) / layout.RecordSize;
    if (layout.Records < 0 || layout.Records > perBlock * layout.FileBlocks)
        throw fail(QStringLiteral("повреждён заголовок таблицы (число записей %1)").arg(layout.Records));

    // The chain of data blocks, as pxlib will walk it: it must end, within the file, and hold the
    // records the header counts.
    std::vector<bool> visited(static_cast<size_t>(layout.FileBlocks) + 1, false);
    // A whole block, so an encrypted block can be decrypted in place.
    std::vector<unsigned char> block(static_cast<size_t>(layout.BlockSize));
    qint64 counted = 0;
    // Block numbers start at 1 and 0 ends the chain, which is why `visited` holds FileBlocks + 1
    // entries.
    int next = Le<std::uint16_t>(header, AtFirstBlock);
    while (next != 0) {
        if (next > layout.FileBlocks)
            throw fail(QStringLiteral("повреждена цепочка блоков (блок %1 из %2)").arg(next).arg(layout.FileBlocks));
        // A block seen before means the chain loops, and following it would never end.
        if (visited[static_cast<size_t>(next)])
            throw fail(QStringLiteral("повреждена цепочка блоков (блок %1 встречается дважды)").arg(next));
        visited[static_cast<size_t>(next)] = true;
        // Block n starts at HeaderSize + (n - 1) * BlockSize, so block 1 follows the header
        // directly.
        const qint64 at = layout.HeaderSize + static_cast<qint64>(next - 1) * layout.BlockSize;
        // Plain blocks need only their 6-byte header. Decryption depends on the block number and
        // works on the whole block, so encrypted blocks are read in full.
        const qint64 want = layout.Encryption != 0 ? layout.BlockSize : BlockHeaderSize;
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(block.data()), want) != want)
            throw fail(QStringLiteral("не читается блок %1").arg(next));
        if (layout.Encryption != 0)
            px_decrypt_db_block(block.data(), block.data(), layout.Encryption, static_cast<unsigned long>(layout.BlockSize),
                                static_cast<unsigned long>(next));
        // The third field of the block header is the bytes of records beyond the first.
        const int addDataSize = qFromLittleEndian<std::int16_t>(block.data() + 4);
        // The block holds addDataSize / record size + 1 records; an empty block says -record size.
        if (addDataSize < -layout.RecordSize || addDataSize % layout.RecordSize != 0
            || addDataSize / layout.RecordSize + 1 > perBlock)
            throw fail(QStringLiteral("повреждён блок %1").arg(next));
        // E.g. with 100-byte records, 200 counts 3 records and -100 counts 0.
        counted += addDataSize / layout.RecordSize + 1;
        // The link is read after decryption, so an encrypted chain is followed by its real
        // numbers.
        next = qFromLittleEndian<std::uint16_t>(block.data());
    }
    // The blocks must hold exactly the records the header counts.
    if (counted != layout.Records)
        throw fail(QStringLiteral("число записей в блоках (%1) не совпадает с заголовком (%2)").arg(counted).arg(layout.Records));
    return layout;
}
