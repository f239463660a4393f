// Reads an order document (the JSON of `diravir-cli order build`) from arbitrary bytes, against a
// catalogue that knows a few codes. A document may only be refused with TError; one that is taken
// must build an order that saves and reads back, and whose own document is taken again.
// Seeds: fuzz/corpus/order_json, reference orders of data/orders.
#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/order.h"
#include "model/order_json.h"
#include "model_fuzz_support.h"

namespace {

bool Known(TCatalogCode kind, const QString& code)
{
    switch (kind) {
    case TCatalogCode::FurnSys: return code == QLatin1String("100");
    case TCatalogCode::ProfSys: return code == QLatin1String("K9");
    case TCatalogCode::Color: return code == QLatin1String("SR") || code == QLatin1String("W");
    case TCatalogCode::Currency: return code == QLatin1String("1");
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TFuzzMessages messages;
    InstallMessageHandler(&messages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TNewOrderDefaults defaults;
    defaults.Currency = 1;
    TokfOrder order;
    try {
        const TOrderInput input = ReadOrderInput(json, defaults, Known);
        ApplyOrderHeader(order, input, defaults);
        for (TPositionInput position : input.Positions) {
            // The fittings are the engine's, which needs the catalogue; the document's own checks ran.
            position.HasFittings = false;
            BuildPosition(order.AddPosition(), position);
        }
    } catch (const TError&) {
        return 0;
    }
    // Taken at the door, so it must be kept: it saves, reads back the same, and its own document
    // is taken again.
    try {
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
        (void)ReadOrderInput(QJsonDocument(OrderToJson(again)).toJson(), defaults, Known);
    } catch (const TError&) {
        std::abort();
    }
    return 0;
}
