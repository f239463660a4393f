#pragma once

#include <QByteArray>
#include <QIODevice>
#include <vector>

#include "platform/db/column_store.h"
#include "platform/db/field_def.h"

// A table's columns and row ids as one block of bytes, the form in which a store keeps its large
// tables besides their rows: decoding it is several times quicker than reading every row.
QByteArray SaveColumnSnapshot(const TTableDef& def, const std::vector<TColumn>& columns, const std::vector<qint64>& rowIds);

// Reads the device to its end. False, with the outputs unspecified, when the bytes are not a
// whole snapshot of a table with def's fields.
bool LoadColumnSnapshot(QIODevice& bytes, const TTableDef& def, std::vector<TColumn>& columns,
                        std::vector<qint64>& rowIds);
