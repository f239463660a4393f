// Reads an order from arbitrary bytes, as the order loader does with a file. Damaged input may
// only fail with TError (the loader turns it into its message); an order that reads must write
// a stream that reads back to the same bytes.
// Seeds: fuzz/corpus/order_reader, orders built from the reference orders and one of each older version.
#include <cstdint>
#include <cstdlib>

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/order.h"
#include "model/versions.h"
#include "model_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TFuzzMessages messages;
    InstallMessageHandler(&messages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    TSpecStream input(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TokfOrder order;
    bool read = false;
    try {
        read = order.Read(input).Ok();
    } catch (const TError&) {
        return 0;
    }
    if (!read)
        return 0;
    order.Version = OrderFormatVersion();
    TSpecStream first;
    order.Write(first);
    first.Seek(0);
    TokfOrder again;
    if (!again.Read(first).Ok())
        std::abort();
    TSpecStream second;
    again.Write(second);
    if (second.Bytes() != first.Bytes())
        std::abort();
    return 0;
}
