#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class QFile;

// What a Paradox table file says about itself, checked against the file before pxlib reads it.
// pxlib trusts its header: a field type it does not know, a block number past the end or a block
// chain that runs in a circle makes it read out of bounds or walk for ever, so nothing that fails
// these checks reaches it.
struct TParadoxLayout
{
    struct TFieldInfo
    {
        int Type = 0;   // pxlib's pxf* code
        int Length = 0; // bytes in the record (BCD: 17)
        int Decimals = 0;
    };

    int HeaderSize = 0;
    int RecordSize = 0;
    int BlockSize = 0;  // bytes of one data block
    int FileBlocks = 0; // data blocks the file holds
    int Records = 0;
    int VersionId = 0;
    std::uint32_t Encryption = 0;
    int CodePage = 0; // 0: the header names none
    QList<TFieldInfo> Fields;
};

// Reads and checks the header and walks the chain of data blocks from the first to the last, each
// block at most once, counting the records it holds. Fails with TError naming the file (`name`)
// and what is wrong: a file too short for its header or its blocks, an unknown field type or size,
// field sizes that do not add up to the record, a block number outside the file, a chain that
// comes back to a block it passed, or a record count the blocks do not hold.
TParadoxLayout CheckParadoxLayout(QFile& file, const QString& name);
