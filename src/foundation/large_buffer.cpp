#include "foundation/large_buffer.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
// Below this a buffer holds no whole huge page worth asking for.
constexpr qint64 MinAdvisedBytes = 4 * 1024 * 1024;
} // namespace

void AdviseLargeBuffer(char* data, qint64 size)
{
    if (!data || size < MinAdvisedBytes)
        return;
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(data) & ~(page - 1);
    const auto end = reinterpret_cast<quintptr>(data) + static_cast<quintptr>(size);
    // Only a hint: where it is refused, the pages come as they always did.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}
