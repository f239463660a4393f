/*
 * Serialises chosen positions of one order to bytes and reads them back as new positions of
 * another order, noting whether the source's currency and rate snapshot match the target's.
 */
#include "model/position_copies.h"

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/order.h"
#include "model/stored_reader.h"
#include "model/versions.h"

namespace {
const QString Tag = QStringLiteral("Diravir Furniture Positions");
constexpr int MinPositionBytes = 200;
} // namespace

QByteArray WritePositions(const TokfOrder& source, const QList<int>& rows)
{
    TSpecStream stream;
    stream.WriteString(Tag);
    stream.WriteString(OrderFormatVersion());
    stream.WriteInteger(source.Currency);
    source.Currencies.Write(stream);
    stream.WriteInteger(static_cast<std::int32_t>(rows.size()));
    for (int row : rows)
        source.Position(row).Write(stream);
    return stream.Bytes();
}

TPositionCopies ReadPositions(const QByteArray& bytes, TokfOrder& target)
{
    TSpecStream stream(bytes);
    TStoredReader in(stream);
    TPositionCopies copies;
    try {
        if (in.String() != Tag)
            throw TStreamError(QStringLiteral("Данные буфера обмена не являются позициями заказа"));
        const QString version = in.String();
        // Bytes from a newer format are refused; an older or equal version is read with that
        // version passed down to each reader.
        if (!IsVersionNotOlder(OrderFormatVersion(), version))
            throw TError(QStringLiteral("Позиции скопированы более новой версией программы (%1)!").arg(version));
        const int currency = in.Integer();
        TokfCurrencyList rates;
        rates.Read(stream, version);
        copies.SamePricing = currency == target.Currency && rates == target.Currencies;
        // The count is read with a minimum of 200 bytes per position.
        const int count = in.Count(MinPositionBytes);
        for (int i = 0; i < count; ++i) {
            auto position = std::make_unique<TokfConstruction>(&target);
            position->Read(stream, version);
            copies.Positions.push_back(std::move(position));
        }
    } catch (const std::exception& e) {
        // Every failure, including the tag and version errors, comes out as one TError with the
        // cause inside; positions already read are freed along with the local copies.
        throw TError(QStringLiteral("Ошибка вставки позиций!\r\n(%1)").arg(ErrorText(e)));
    }
    return copies;
}
