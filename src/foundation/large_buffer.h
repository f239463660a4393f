#pragma once

#include <QtGlobal>

// Asks the system to back a large buffer that is about to be filled with huge pages. A fresh
// buffer of a few megabytes is otherwise faulted in 4 KB at a time, which costs more than filling
// it, many times more in a virtual machine. Only the whole huge pages inside the range are
// affected; a small buffer, or a system without the facility, is left as it is.
void AdviseLargeBuffer(char* data, qint64 size);
