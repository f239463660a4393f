#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/money.h"
#include "foundation/typed_stream.h"

// Reads the values of a stored object and treats a stream that ends before the object does as
// damaged: a cut file must not load as an object padded with zeros. Counts of entries are
// checked against what the rest of the stream can hold, so a wild count cannot allocate or loop.
class TStoredReader
{
public:
    explicit TStoredReader(TSpecStream& stream) : Stream(stream) {}

    std::int32_t Integer()
    {
        NeedCell();
        return Stream.ReadInteger();
    }
    std::uint8_t Byte()
    {
        NeedCell();
        return Stream.ReadByte();
    }
    bool Boolean()
    {
        NeedCell();
        return Stream.ReadBoolean();
    }
    double Double()
    {
        NeedCell();
        return Stream.ReadDouble();
    }
    float Single() { return static_cast<float>(Double()); }
    double DateDays()
    {
        NeedCell();
        return Stream.ReadDateDays();
    }
    TMoney Currency()
    {
        NeedCell();
        return Stream.ReadCurrency();
    }
    QString String()
    {
        Need(CountSize);
        return Stream.ReadString();
    }
    QStringList Strings()
    {
        Need(CountSize);
        return Stream.ReadStrings();
    }
    // A list count: not negative, and at most one entry per minEntryBytes of the remaining stream.
    int Count(int minEntryBytes);

    // Values the model allows only within bounds (stored_limits.h): outside them the stream is
    // damaged, and the failure names the value and the byte at which it stands. Reals must be
    // finite.
    std::int32_t Integer(const char* name, std::int32_t min, std::int32_t max);
    std::uint8_t Byte(const char* name, std::uint8_t max);
    double Double(const char* name, double min, double max);
    float Single(const char* name, double min, double max) { return static_cast<float>(Double(name, min, max)); }
    double DateDays(const char* name);

    // True when the stream goes on with this text as a stored string (its count and its bytes);
    // the position stays. A file is told by its first string before anything is read out of step.
    bool NextStringIs(const QString& text) const;

    TSpecStream& Raw() { return Stream; }

private:
    static constexpr qint64 CountSize = 4;
    void NeedCell() const { Need(StreamCell::Size); }
    void Need(qint64 bytes) const
    {
        if (Stream.Remaining() < bytes)
            Truncated();
    }
    [[noreturn]] void Truncated() const;
    [[noreturn]] void OutOfRange(const char* name, const QString& value, qint64 at) const;
    TSpecStream& Stream;
};
