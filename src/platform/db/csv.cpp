/*
 * Decodes the whole file to text up front, refusing invalid UTF-8 and any NUL, then hands out
 * records one at a time by scanning from a saved position. CurLine counts the line feeds consumed,
 * including those inside quoted fields, so each record and each error names the line where it
 * actually sits. CsvRecord is the writing side, quoting only the cells the reader would otherwise
 * split.
 */
#include "platform/db/csv.h"

#include <QStringDecoder>

#include "foundation/error.h"

TCsvReader::TCsvReader(const QByteArray& data, QString fileName) : Name(std::move(fileName))
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    Text = decoder.decode(data);
    if (decoder.hasError())
        throw TError(QStringLiteral("%1: файл не в кодировке UTF-8").arg(Name));
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    // The line of the first NUL is the number of line feeds before it plus one.
    if (const qsizetype zero = Text.indexOf(QChar(0)); zero >= 0)
        throw TError(QStringLiteral("%1, строка %2: символ NUL в данных").arg(Name).arg(Text.left(zero).count(QLatin1Char('\n')) + 1));
}

bool TCsvReader::Next(QStringList& cells)
{
    cells.clear();
    const qsizetype n = Text.size();
    // A trailing line break ends the last record without starting another, so text a followed by
    // LF gives one record.
    if (Pos >= n)
        return false;
    RecordLine = CurLine;
    EndedWithBreak = false;
    QString cell;
    while (true) {
        if (Pos < n && Text[Pos] == QLatin1Char('"')) {
            const int openLine = CurLine;
            ++Pos;
            while (true) {
                if (Pos >= n)
                    throw TError(QStringLiteral("%1, строка %2: не закрыты кавычки").arg(Name).arg(openLine));
                const QChar c = Text[Pos];
                if (c == QLatin1Char('"')) {
                    // A doubled quote inside quotes yields one quote character.
                    if (Pos + 1 < n && Text[Pos + 1] == QLatin1Char('"')) {
                        cell += c;
                        Pos += 2;
                        continue;
                    }
                    ++Pos;
                    break;
                }
                if (c == QLatin1Char('\n'))
                    ++CurLine;
                cell += c;
                ++Pos;
            }
            // After the closing quote only a comma, a line end or the end of the text may follow.
            // A CR counts as a line end only before LF or at the very end.
            if (Pos < n && Text[Pos] != QLatin1Char(',') && Text[Pos] != QLatin1Char('\n') &&
                !(Text[Pos] == QLatin1Char('\r') && (Pos + 1 >= n || Text[Pos + 1] == QLatin1Char('\n'))))
                throw TError(QStringLiteral("%1, строка %2: текст после закрывающей кавычки").arg(Name).arg(CurLine));
        } else {
            while (Pos < n && Text[Pos] != QLatin1Char(',') && Text[Pos] != QLatin1Char('\n') &&
                   !(Text[Pos] == QLatin1Char('\r') && (Pos + 1 >= n || Text[Pos + 1] == QLatin1Char('\n')))) {
                if (Text[Pos] == QLatin1Char('"'))
                    throw TError(QStringLiteral("%1, строка %2: кавычка внутри поля без кавычек").arg(Name).arg(CurLine));
                // A CR that gets here is not followed by LF.
                if (Text[Pos] == QLatin1Char('\r'))
                    throw TError(QStringLiteral("%1, строка %2: конец строки CR без LF; сохраните файл с концами строк LF "
                                                "или CR LF")
                                     .arg(Name)
                                     .arg(CurLine));
                cell += Text[Pos++];
            }
        }
        cells.append(cell);
        cell.clear();
        if (Pos >= n)
            return true;
        // When the text ends right after a comma, the next pass reads an empty cell, so a, gives
        // the cells a and an empty one.
        if (Text[Pos] == QLatin1Char(',')) {
            ++Pos;
            continue;
        }
        if (Text[Pos] == QLatin1Char('\r'))
            ++Pos;
        if (Pos < n) { // a CR at the very end stands for a cut line break
            ++Pos; // the line feed
            EndedWithBreak = true;
        }
        // Counts the line end just consumed, even a CR at the very end.
        ++CurLine;
        return true;
    }
}

QString CsvRecord(const QStringList& cells)
{
    QStringList out;
    for (const QString& c : cells) {
        // Example: a"b is written as "a""b". Other cells, empty ones and ones with spaces
        // included, go out as they are.
        if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')) ||
            c.contains(QLatin1Char('\r'))) {
            QString q = c;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            out.append(c);
        }
    }
    return out.join(QLatin1Char(','));
}
