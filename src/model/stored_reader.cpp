/*
 * Implements the checked reads of a stored object. Each bounded read notes the byte position
 * first, then calls the unchecked read, which makes sure a whole cell remains, and then tests the
 * value against its limits. Failures are thrown as stream errors carrying a position. Count reads
 * cap a list by what the rest of the stream could hold.
 */
#include "model/stored_reader.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/stored_limits.h"

// Reports where the stream ran out as a position out of the total size, so a cut file shows how
// much of it was read.
void TStoredReader::Truncated() const
{
    throw TStreamError(QStringLiteral("Неожиданный конец данных (позиция %1 из %2)")
                           .arg(Stream.Position())
                           .arg(Stream.Size()));
}

int TStoredReader::Count(int minEntryBytes)
{
    // Taken before the read, so the error points at the count itself and not at the byte after it.
    const qint64 at = Stream.Position();
    const std::int32_t count = Integer();
    // With minEntryBytes 8 and 100 bytes left, at most 12 entries pass. A minEntryBytes of zero or
    // less skips the size check and refuses only negatives.
    if (count < 0 || (minEntryBytes > 0 && count > Stream.Remaining() / minEntryBytes))
        throw TStreamError(QStringLiteral("Неверное число элементов в данных: %1 (позиция %2)").arg(count).arg(at));
    return count;
}

void TStoredReader::OutOfRange(const char* name, const QString& value, qint64 at) const
{
    throw TStreamError(QStringLiteral("Недопустимое значение %1 = %2 (позиция %3)").arg(QLatin1String(name), value).arg(at));
}

std::int32_t TStoredReader::Integer(const char* name, std::int32_t min, std::int32_t max)
{
    const qint64 at = Stream.Position();
    const std::int32_t value = Integer();
    if (value < min || value > max)
        OutOfRange(name, QString::number(value), at);
    return value;
}

std::uint8_t TStoredReader::Byte(const char* name, std::uint8_t max)
{
    const qint64 at = Stream.Position();
    const std::uint8_t value = Byte();
    if (value > max)
        OutOfRange(name, QString::number(value), at);
    return value;
}

double TStoredReader::Double(const char* name, double min, double max)
{
    const qint64 at = Stream.Position();
    const double value = Double();
    // NaN fails every comparison, so the finiteness test is what rejects it. Ten significant
    // digits keep the bad value recognisable in the message.
    if (!std::isfinite(value) || value < min || value > max)
        OutOfRange(name, QString::number(value, 'g', 10), at);
    return value;
}

double TStoredReader::DateDays(const char* name)
{
    const qint64 at = Stream.Position();
    const double value = DateDays();
    if (!std::isfinite(value) || value < StoredLimits::MinOleDay || value > StoredLimits::MaxOleDay)
        OutOfRange(name, QString::number(value, 'g', 10), at);
    return value;
}

bool TStoredReader::NextStringIs(const QString& text) const
{
    const QByteArray bytes = ToCp1251(text);
    // Too few bytes for the count and the text means no match, not a truncation error, because
    // nothing is consumed.
    if (Stream.Remaining() < CountSize + bytes.size())
        return false;
    const char* at = Stream.Bytes().constData() + Stream.Position();
    // Compares the stored little-endian count with the encoded length, then the raw bytes,
    // directly in the buffer so the position stays put.
    return qFromLittleEndian<std::int32_t>(at) == bytes.size() && std::memcmp(at + CountSize, bytes.constData(), static_cast<size_t>(bytes.size())) == 0;
}
