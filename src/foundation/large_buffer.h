#pragma once

#include <QByteArray>
#include <QtGlobal>

// Room for at least `bytes` in an empty buffer that is about to be filled, backed by huge pages
// where the system offers them. A fresh buffer of a few megabytes is otherwise faulted in 4 KB at
// a time, which costs more than filling it, many times more in a virtual machine. The data then
// starts at a huge-page boundary, so that no part of it falls back to small pages; the room
// before it is never touched. A small buffer, one that holds data, or a system without the
// facility gets a plain reserve.
void ReserveLargeBuffer(QByteArray& buffer, qint64 bytes);
