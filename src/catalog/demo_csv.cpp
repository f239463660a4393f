/*
 * Reads and writes catalogue tables as CSV files through the shared CSV routines. ReadDemoCsv
 * loads one file whole, and its first record becomes the column names. TDemoCsvWriter streams
 * records into a QSaveFile through a memory buffer flushed past 1 MiB; the file appears at its
 * path only when Close succeeds.
 */
#include "catalog/demo_csv.h"

#include <QDir>

#include "foundation/error.h"
#include "platform/db/csv.h"

QString TDemoCsvTable::Cell(const QStringList& row, const QString& column) const
{
    const int i = Column(column);
    // A missing column (index -1) and a row too short for the column both give an empty text.
    return i >= 0 && i < row.size() ? row.at(i) : QString();
}

TDemoCsvTable ReadDemoCsv(const QString& dir, const QString& table)
{
    const QString path = QDir(dir).filePath(table + QStringLiteral(".csv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Не удается открыть файл [%1]\r\n(%2)").arg(path, file.errorString()));
    TCsvReader reader(file.readAll(), path);
    TDemoCsvTable result;
    result.Name = table;
    if (!reader.Next(result.Columns))
        throw TError(QStringLiteral("В файле [%1] нет строки с именами столбцов").arg(path));
    QStringList cells;
    while (reader.Next(cells))
        result.Rows.append(cells);
    return result;
}

QByteArray DemoCsvRecord(const QStringList& cells)
{
    // The cells are quoted first, then encoded to UTF-8, and CR LF ends the record.
    return CsvRecord(cells).toUtf8() + "\r\n";
}

TDemoCsvWriter::TDemoCsvWriter(const QString& path, const QStringList& columns)
    : File(path)
{
    if (!File.open(QIODevice::WriteOnly))
        throw TError(QStringLiteral("Не удается создать файл [%1]\r\n(%2)").arg(path, File.errorString()));
    // The column names go into the buffer, not straight to disk, and Count tallies data rows only.
    Buffer = DemoCsvRecord(columns);
}

void TDemoCsvWriter::Write(const QStringList& cells)
{
    Buffer += DemoCsvRecord(cells);
    ++Count;
    // Flushes once the buffer passes 1,048,576 bytes, for example after about 9,500 rows of 110
    // bytes each.
    if (Buffer.size() > (1 << 20))
        Flush();
}

void TDemoCsvWriter::Flush()
{
    // A short write counts as a failure; the buffer is cleared only after a complete write.
    if (!Buffer.isEmpty() && File.write(Buffer) != Buffer.size())
        throw TError(QStringLiteral("Ошибка записи файла [%1]\r\n(%2)").arg(File.fileName(), File.errorString()));
    Buffer.clear();
}

void TDemoCsvWriter::Close()
{
    Flush();
    // The commit does not report a buffer that failed to reach the disk: the flush is checked first.
    if (!File.flush() || !File.commit())
        throw TError(QStringLiteral("Ошибка записи файла [%1]\r\n(%2)").arg(File.fileName(), File.errorString()));
}
