#include "foundation/large_buffer.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {
// Below this a buffer holds no whole huge page worth asking for.
constexpr qint64 MinAdvisedBytes = 4 * 1024 * 1024;
// The huge page of x86-64 and of most 64-bit ARM systems; elsewhere the hint covers less.
constexpr quintptr HugePage = 2 * 1024 * 1024;
} // namespace

void ReserveLargeBuffer(QByteArray& buffer, qint64 bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    if (bytes >= MinAdvisedBytes && buffer.isEmpty()) {
        buffer.reserve(bytes + static_cast<qint64>(HugePage));
        QByteArray::DataPointer& d = buffer.data_ptr();
        if (d->needsDetach())
            return;
        const auto start = (reinterpret_cast<quintptr>(d.data()) + HugePage - 1) & ~(HugePage - 1);
        const auto length = (static_cast<quintptr>(bytes) + 1 + HugePage - 1) & ~(HugePage - 1);
        // Only a hint: where it is refused, the pages come as they always did.
        madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
        // The empty data moves up to the boundary, as if bytes had been taken from its front.
        d.ptr = reinterpret_cast<char*>(start);
        *d.ptr = '\0';
        return;
    }
#endif
    buffer.reserve(bytes);
}
