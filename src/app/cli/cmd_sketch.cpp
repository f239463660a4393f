/*
 * Implements the "sketch" command, which draws one position of an order file into a PNG, a PDF or
 * both. Sketch parses its own arguments, rejecting unknown "--" options, and validates --size and
 * --options with ParseSize and ParseOptions. It then loads the order, refusing older file
 * versions. It finds the position by number and writes each requested file before printing the
 * absolute paths. No TCliSession is opened, so no configuration is needed.
 */
#include <QFileInfo>
#include <QRegularExpression>

#include "app/cli/command.h"
#include "foundation/messages.h"
#include "model/construction.h"
#include "model/order.h"
#include "sizing/sketch_image.h"

namespace {

const QString SketchUsage = QStringLiteral(
    "sketch FILE POSNO (--png OUT.png | --pdf OUT.pdf)... [--size WxH] [--options 0,1,2]   эскиз позиции");

bool ParseSize(const QString& text, QSize& size)
{
    // Both sides may have up to five digits, separated by x or X, and are then limited to
    // 50..10000. "1024x768" passes; "40x600" matches the pattern but fails the range.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    size = {match.captured(1).toInt(), match.captured(2).toInt()};
    return size.width() >= 50 && size.height() >= 50 && size.width() <= 10000 && size.height() <= 10000;
}

bool ParseOptions(const QString& text, TSizeOptions& options)
{
    // Clearing first makes the given list replace the defaults. An empty text or ",," leaves no
    // option and still succeeds.
    options.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 2)
            return false;
        options.insert(value);
    }
    return true;
}

int Sketch(const QStringList& args)
{
    QStringList positional;
    QString png;
    QString pdf;
    // Without --size the sketch is 800×600; without --options the defaults apply. A repeated
    // option keeps its last value.
    QSize size(800, 600);
    TSizeOptions options = DefaultSketchOptions();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--png") && hasValue) {
            png = args.at(++i);
        } else if (a == QLatin1String("--pdf") && hasValue) {
            pdf = args.at(++i);
        } else if (a == QLatin1String("--size") && hasValue) {
            if (!ParseSize(args.at(++i), size)) {
                PrintErr(QStringLiteral("--size: ожидается ШИРИНАxВЫСОТА в пикселях, от 50 до 10000\n"));
                return 2;
            }
        } else if (a == QLatin1String("--options") && hasValue) {
            if (!ParseOptions(args.at(++i), options)) {
                PrintErr(QStringLiteral("--options: ожидается список из 0, 1, 2 через запятую\n"));
                return 2;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            PrintErr(QStringLiteral("sketch: неизвестный параметр %1\n").arg(a));
            return 2;
        } else {
            positional << a;
        }
    }
    // Exactly FILE and POSNO are required, plus at least one output file.
    if (positional.size() != 2 || (png.isEmpty() && pdf.isEmpty()))
        return UsageError(SketchUsage);

    TokfOrder order;
    // Older file versions are refused, since this command has no --convert.
    if (const TFileResult loaded = order.LoadFromFile(positional.at(0), TOlderVersions::Refuse); !loaded) {
        ShowError(loaded.Message);
        return 1;
    }
    const TokfConstruction* position = order.FindByPosNo(positional.at(1));
    if (!position) {
        // The position numbers of the order are gathered for the message, or "нет позиций" when
        // there are none.
        QStringList numbers;
        for (int i = 0; i < order.PositionCount(); ++i)
            numbers << order.Position(i).PosNo;
        PrintErr(QStringLiteral("Позиция %1 не найдена; в заказе: %2\n")
                     .arg(positional.at(1), numbers.isEmpty() ? QStringLiteral("нет позиций") : numbers.join(QStringLiteral(", "))));
        return 1;
    }

    // Both files are drawn and saved before either path is printed, so a failure leaves no
    // half of the output behind a success.
    if (!png.isEmpty())
        WriteSketchPng(*position, png, size, options);
    if (!pdf.isEmpty())
        WriteSketchPdf(*position, pdf, size, options);
    if (!png.isEmpty())
        PrintOut(QFileInfo(png).absoluteFilePath() + QLatin1Char('\n'));
    if (!pdf.isEmpty())
        PrintOut(QFileInfo(pdf).absoluteFilePath() + QLatin1Char('\n'));
    return 0;
}

const TCliCommand SketchCommand(QStringLiteral("sketch"), SketchUsage, Sketch);

} // namespace
