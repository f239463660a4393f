#include <gtest/gtest.h>

#include "figures.h"
#include "model/order.h"
#include "sizing/sketch_image.h"
#include "sizing/sketch_svg.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {
// The texts of an SVG drawing, in document order.
QStringList SvgTexts(const QByteArray& svg)
{
    QStringList texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

QImage Rendered(const QByteArray& svg, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

bool Dark(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
}

// Dark pixels of `a` with no dark pixel of `b` within two pixels: lines and texts drawn in
// another place, not the antialiasing of the same ones.
int Unmatched(const QImage& a, const QImage& b, int& dark)
{
    int unmatched = 0;
    dark = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Dark(a, x, y))
                continue;
            ++dark;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = Dark(b, x + dx, y + dy);
            unmatched += near ? 0 : 1;
        }
    return unmatched;
}

void AddTwoSashes(TokfOrder& order)
{
    TokfConstruction& c = order.AddPosition();
    c.PosNo = QStringLiteral("002");
    c.Name = QStringLiteral("Окно: две створки");
    c.Number = 3;
    Build(c, arLeftMain, {1300, 1400, 2, 600, 700, 0, 0});
}
} // namespace

// The drawing keeps the dimension values as texts: two sashes of 600 and 700 under an overall
// 1300, one height 1400 for both.
TEST(SketchSvg, DimensionValuesAreTexts)
{
    TokfOrder order;
    AddTwoSashes(order);
    const QByteArray svg = SketchSvg(order.Position(0), QSize(500, 400), DefaultSketchOptions());
    QStringList texts = SvgTexts(svg);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1300"), QStringLiteral("1400"), QStringLiteral("600"),
                                  QStringLiteral("700")}));
    // Only the overall width goes with the option 0.
    QStringList withoutOverall = SvgTexts(SketchSvg(order.Position(0), QSize(500, 400), SizeOptions({2})));
    withoutOverall.sort();
    EXPECT_EQ(withoutOverall, (QStringList{QStringLiteral("1400"), QStringLiteral("600"), QStringLiteral("700")}));
}

// Rendered again, the drawing is the PNG sketch of the same position: every figure, with its
// opening and handle symbols.
TEST(SketchSvg, RenderingMatchesTheImage)
{
    TokfOrder order;
    const QStringList names = AddEveryFigure(order);
    const QSize size(420, 360);
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& position = order.Position(i);
        const QImage png = RenderSketch(position, size, DefaultSketchOptions());
        const QImage svg = Rendered(SketchSvg(position, size, DefaultSketchOptions()), size);
        int pngDark = 0;
        int svgDark = 0;
        const int missing = Unmatched(png, svg, pngDark);
        const int extra = Unmatched(svg, png, svgDark);
        ASSERT_GT(pngDark, 500) << names.at(i).toStdString();
        EXPECT_LT(missing, pngDark / 50) << names.at(i).toStdString();
        EXPECT_LT(extra, svgDark / 50) << names.at(i).toStdString();
    }
}

// Every position of an order, each under its caption, one beneath another.
TEST(SketchSvg, EveryPositionOfAnOrder)
{
    TokfOrder order;
    TokfConstruction& first = order.AddPosition();
    first.PosNo = QStringLiteral("001");
    first.Name = QStringLiteral("Окно: прямоугольник");
    first.Number = 1;
    Build(first, arSingle, {800, 1200, 0, 0, 0, 0, 0});
    AddTwoSashes(order);
    const QByteArray svg = OrderSketchesSvg(order, QSize(400, 300), DefaultSketchOptions());
    EXPECT_EQ(SvgTexts(svg).filter(QStringLiteral("Позиция")).join(QLatin1Char('|')).toStdString(),
              "Позиция 001: Окно: прямоугольник, 1 шт.|Позиция 002: Окно: две створки, 3 шт.");
    EXPECT_TRUE(SvgTexts(svg).contains(QStringLiteral("800")));
    EXPECT_TRUE(SvgTexts(svg).contains(QStringLiteral("1300")));
    QSvgRenderer renderer(svg);
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 400, 2 * (300 + 28)));
}
