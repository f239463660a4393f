// Reads a selection from arbitrary bytes, as the selection loader does with a file. Damaged
// input may only fail with TError; a selection that reads must write a stream that reads back
// to the same bytes.
// Seeds: fuzz/corpus/selection_reader, two selections of today's version and one older.
#include <cstdint>
#include <cstdlib>

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/selection.h"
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
    TokfOrderSelection selection;
    bool read = false;
    try {
        read = selection.Read(input).Ok();
    } catch (const TError&) {
        return 0;
    }
    if (!read)
        return 0;
    selection.Version = SelectionFormatVersion();
    TSpecStream first;
    selection.Write(first);
    first.Seek(0);
    TokfOrderSelection again;
    if (!again.Read(first).Ok())
        std::abort();
    TSpecStream second;
    again.Write(second);
    if (second.Bytes() != first.Bytes())
        std::abort();
    return 0;
}
