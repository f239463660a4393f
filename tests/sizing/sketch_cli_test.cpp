/*
 * Runs the command-line tool's sketch subcommand as a child process on order files saved in a
 * temporary folder, and checks what it writes and how it exits. It returns 0 on success and 1 when
 * the order, the position or the output folder cannot be found. It returns 2 for wrong usage, such
 * as no output, an option value of 3, a 10x10 size or --all with an image format. Each check
 * builds its order with TokfOrder, saves it, then calls RunCli with the file, a position number or
 * --all, and output options.
 */
#include <gtest/gtest.h>

#include "model/order.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {
struct TRun
{
    int Code = -1;
    QString Err;
};

// Starts DIRAVIR_CLI_PATH with sketch put before args and waits up to 60 seconds. It returns the
// exit code together with standard error decoded as UTF-8, where the checks look for the reasons.
TRun RunCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(DIRAVIR_CLI_PATH), QStringList{QStringLiteral("sketch")} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}
} // namespace

TEST(SketchCommand, WritesPngAndPdfOfAPosition)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString orderFile = dir.filePath(QStringLiteral("order.kfo370"));
    {
        TokfOrder order;
        TokfConstruction& arch = order.AddPosition();
        arch.PosNo = QStringLiteral("002");
        arch.Arrangement = arSingle;
        // The arch of figure 7, 1200 x 1600.
        arch.BuildOutline({1200, 1600, 7, 339, 0, 700, 700}, 201);
        ASSERT_TRUE(order.SaveToFile(orderFile));
    }

    const QString png = dir.filePath(QStringLiteral("arch.png"));
    const QString pdf = dir.filePath(QStringLiteral("arch.pdf"));
    // Asks for PNG and PDF in one run, with a 300 x 400 pixel image and the chain options 0 and 1.
    const TRun run = RunCli({orderFile, QStringLiteral("002"), QStringLiteral("--png"), png, QStringLiteral("--pdf"), pdf,
                             QStringLiteral("--size"), QStringLiteral("300x400"), QStringLiteral("--options"),
                             QStringLiteral("0,1")});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    const QImage image(png);
    // --size sets the image's pixel size exactly.
    EXPECT_EQ(image.size(), QSize(300, 400));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the %PDF- header.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));

    // Failures: an unknown position names the ones there are; wrong usage is told apart.
    const TRun missing = RunCli({orderFile, QStringLiteral("001"), QStringLiteral("--png"), png});
    EXPECT_EQ(missing.Code, 1);
    // The error lists the positions the order has, here only 002.
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("002"))) << missing.Err.toStdString();
    // Giving no output is a usage error.
    EXPECT_EQ(RunCli({orderFile, QStringLiteral("002")}).Code, 2);
    EXPECT_EQ(RunCli({orderFile, QStringLiteral("002"), QStringLiteral("--png"), png, QStringLiteral("--options"),
                      QStringLiteral("3")}).Code, 2);
    EXPECT_EQ(RunCli({orderFile, QStringLiteral("002"), QStringLiteral("--png"), png, QStringLiteral("--size"),
                      QStringLiteral("10x10")}).Code, 2);
    // A missing order file is a failure with code 1, not a usage error.
    EXPECT_EQ(RunCli({dir.filePath(QStringLiteral("none.kfo370")), QStringLiteral("002"), QStringLiteral("--png"), png}).Code, 1);
}

// --options picks the dimension chains: the overall size shows beside the sash widths only with
// two sashes, the side dimensions only where a side is slanted or curved; a rectangle draws the
// same whatever is asked.
TEST(SketchCommand, OptionsChangeTheDrawingWhereTheShapeHasSuchChains)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString orderFile = dir.filePath(QStringLiteral("shapes.kfo370"));
    {
        TokfOrder order;
        const struct
        {
            const char* PosNo;
            TOutlineShape Shape;
            TArrangement Arrangement;
        } positions[] = {{"001", {1000, 1400, 0, 0, 0, 0, 0}, arSingle},
                         {"002", {1300, 1400, 2, 600, 700, 0, 0}, arLeftMain},
                         {"003", {1000, 1400, 3, 1000, 0, 0, 0}, arSingle},
                         {"004", {1200, 1600, 7, 339, 0, 700, 700}, arSingle}};
        for (const auto& p : positions) {
            TokfConstruction& position = order.AddPosition();
            position.PosNo = QString::fromLatin1(p.PosNo);
            position.Arrangement = p.Arrangement;
            position.BuildOutline(p.Shape, 201);
        }
        ASSERT_TRUE(order.SaveToFile(orderFile));
    }
    // Draws one position with one options string into a file named after both, so each run keeps
    // its own image, and returns that image.
    const auto draw = [&](const char* posNo, const char* options) {
        const QString png = dir.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(posNo), QLatin1String(options)));
        const TRun run = RunCli({orderFile, QString::fromLatin1(posNo), QStringLiteral("--png"), png,
                                 QStringLiteral("--options"), QString::fromLatin1(options)});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return QImage(png);
    };
    // Differ says whether drawing with Options and with Others should give different images.
    const struct
    {
        const char* PosNo;
        const char* Options;
        const char* Others;
        bool Differ;
    } cases[] = {
        {"001", "0", "0,1,2", false}, // rectangle
        {"002", "2", "0,2", true},    // two sashes: the overall width
        {"002", "0", "0,1", false},   // their sides are the sash boxes
        {"003", "0", "0,1", true},    // trapezoid: the height of the lower side
        {"004", "0", "0,2", true},    // arch: the springing line
    };
    for (const auto& c : cases) {
        const QImage one = draw(c.PosNo, c.Options);
        const QImage other = draw(c.PosNo, c.Others);
        ASSERT_FALSE(one.isNull());
        // QImage comparison goes pixel by pixel, so any added or dropped chain shows.
        EXPECT_EQ(one != other, c.Differ) << c.PosNo << " " << c.Options << " / " << c.Others;
    }
}

// --svg draws the position as the image does; --all draws every position into one SVG and is
// refused with the image formats, which hold one position.
TEST(SketchCommand, WritesSvgOfOnePositionOrOfAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString orderFile = dir.filePath(QStringLiteral("order.kfo370"));
    {
        TokfOrder order;
        for (const char* posNo : {"001", "002"}) {
            TokfConstruction& position = order.AddPosition();
            position.PosNo = QString::fromLatin1(posNo);
            position.Arrangement = arSingle;
            position.BuildOutline({900, 1100, 0, 0, 0, 0, 0}, 201);
        }
        ASSERT_TRUE(order.SaveToFile(orderFile));
    }
    const QString one = dir.filePath(QStringLiteral("one.svg"));
    // One position as SVG, with its width 900 and height 1100 written as text elements.
    TRun run = RunCli({orderFile, QStringLiteral("002"), QStringLiteral("--svg"), one});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    QFile file(one);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_TRUE(svg.contains(">900</text>"));
    EXPECT_TRUE(svg.contains(">1100</text>"));

    const QString all = dir.filePath(QStringLiteral("all.svg"));
    // --all takes no position number: each position's 900 appears once, two in all, together with
    // a Позиция 002 caption.
    run = RunCli({orderFile, QStringLiteral("--all"), QStringLiteral("--svg"), all});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    QFile allFile(all);
    ASSERT_TRUE(allFile.open(QIODevice::ReadOnly));
    const QString allText = QString::fromUtf8(allFile.readAll());
    EXPECT_EQ(allText.count(QStringLiteral(">900</text>")), 2);
    EXPECT_TRUE(allText.contains(QStringLiteral("Позиция 002")));

    // --all with --png is refused as usage, since a PNG holds one position.
    EXPECT_EQ(
        RunCli({orderFile, QStringLiteral("--all"), QStringLiteral("--png"), dir.filePath(QStringLiteral("a.png"))})
            .Code,
        2);
    // A folder that does not exist: nothing written, the reason told.
    run =
        RunCli({orderFile, QStringLiteral("001"), QStringLiteral("--svg"), dir.filePath(QStringLiteral("none/x.svg"))});
    // A missing output folder fails with code 1, and the reason is told on standard error.
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("папка не найдена"))) << run.Err.toStdString();
}
