/*
 * Keeps the last saved order number in a fixed 31-byte file; both ReadLastNumber and
 * WriteLastNumber find it through LastNumberFile, and the write goes through QSaveFile, so the old
 * file stays in place until the new one is complete.
 */
#include "model/order_numbers.h"

#include <QFile>
#include <QSaveFile>

#include "config/start_config.h"
#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "model/order_files.h"

namespace {
// One length byte plus room for the longest number.
constexpr int FileSize = OrderNumberLength + 1;
}

QString LastNumberFile()
{
    const QString folder = OrdersFolder();
    return JoinPath(folder.isEmpty() ? ExecutableDir() : folder, QStringLiteral("Diravir.lon"));
}

std::optional<QString> ReadLastNumber()
{
    QFile file(LastNumberFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(FileSize);
    if (bytes.isEmpty())
        return std::nullopt;
    // A length byte beyond the bytes present (a damaged file) gives what is there.
    const int length = qMin(static_cast<int>(static_cast<unsigned char>(bytes.at(0))), OrderNumberLength);
    // Example: a length byte of 5 with only 3 bytes after it yields those 3 characters, and a
    // length byte above 30 is taken as 30.
    return FromCp1251(QByteArrayView(bytes).sliced(1, qMin<qsizetype>(length, bytes.size() - 1)));
}

void WriteLastNumber(const QString& number)
{
    const QByteArray text = ToCp1251(number.left(OrderNumberLength));
    QByteArray bytes(FileSize, '\0');
    bytes[0] = static_cast<char>(text.size());
    bytes.replace(1, text.size(), text);
    const QString path = LastNumberFile();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TError(QStringLiteral("Ошибка записи файла [%1]: %2").arg(path, file.errorString()));
}
