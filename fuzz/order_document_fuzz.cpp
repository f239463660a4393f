// Reads arbitrary bytes as the order document a service request or `order build` carries: nothing
// may crash, hang or leak; a document that cannot be used fails with TError only, and one that is
// accepted gives an order header.
// Seeds: fuzz/corpus/order_document, reference orders of data/orders and a few broken ones.
#include <cstddef>
#include <cstdint>

#include "foundation/error.h"
#include "model/order.h"
#include "model/order_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TNewOrderDefaults defaults;
    defaults.FurnSys = QStringLiteral("100");
    defaults.ProfSys = QStringLiteral("K9");
    defaults.Currency = 1;
    try {
        const TOrderInput input = ReadOrderInput(bytes, defaults);
        TokfOrder order;
        ApplyOrderHeader(order, input, defaults);
    } catch (const TError&) {
        // The document's fault, reported as the system reports it.
    }
    return 0;
}
