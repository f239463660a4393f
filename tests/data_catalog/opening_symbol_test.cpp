#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "data_catalog/demo_engine_fixture.h"
#include "model/construction.h"
#include "model/order.h"
#include "sizing/sketch.h"

// The opening symbol of the demo catalogue's sashes: its lines run from the corners of the side
// that opens and meet at the hinges, as window drawings show them.
namespace {

class OpeningSymbolTest : public TDemoEngineTest
{
protected:
    // A 1000 x 1400 mm sash with the complect, drawn at 40 units (4 mm) a pixel from (20, 20):
    // its corners lie at x 20 and 270, y 20 and 370.
    QImage Draw(const QString& complect)
    {
        TokfConstruction& position = Order.AddPosition();
        position.Arrangement = arSingle;
        position.BuildOutline({1000, 1400, 0, 0, 0, 0, 0}, 203);
        TComplectChoice choice;
        choice.MainComplect = complect;
        position.SetFittingsNoRecalc(choice, {});
        QImage image(290, 390, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(20, 20);
        painter.setPen(QPen(Qt::black, 1));
        DrawFlugel(painter, position.Flugel1, 40);
        return image;
    }

    TokfOrder Order;
};

bool InkNear(const QImage& image, QPointF at)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (qGray(image.pixel(qRound(at.x()) + dx, qRound(at.y()) + dy)) < 160)
                return true;
    return false;
}

// A quarter of the way from a corner towards the middle of the opposite side.
QPointF Quarter(QPointF corner, QPointF apex) { return corner + (apex - corner) / 4; }

const QPointF TopLeft(20, 20), TopRight(270, 20), BottomLeft(20, 370), BottomRight(270, 370);
const QPointF LeftMiddle(20, 195), RightMiddle(270, 195), TopMiddle(145, 20), BottomMiddle(145, 370);

TEST_F(OpeningSymbolTest, LeftHingedTurnTiltSashMeetsAtTheHingesAndAtTheBottom)
{
    const QImage image = Draw(QStringLiteral("K100-PO-L"));
    // Turning: from the handle side's corners to the middle of the hinge side on the left.
    EXPECT_TRUE(InkNear(image, Quarter(TopRight, LeftMiddle)));
    EXPECT_TRUE(InkNear(image, Quarter(BottomRight, LeftMiddle)));
    EXPECT_FALSE(InkNear(image, Quarter(TopLeft, RightMiddle)));
    EXPECT_FALSE(InkNear(image, Quarter(BottomLeft, RightMiddle)));
    // Tilting: from the top corners to the middle of the bottom.
    EXPECT_TRUE(InkNear(image, Quarter(TopLeft, BottomMiddle)));
    EXPECT_TRUE(InkNear(image, Quarter(TopRight, BottomMiddle)));
    EXPECT_FALSE(InkNear(image, Quarter(BottomLeft, TopMiddle)));
    EXPECT_FALSE(InkNear(image, Quarter(BottomRight, TopMiddle)));
}

TEST_F(OpeningSymbolTest, RightHingedTurnSashMeetsAtTheRight)
{
    const QImage image = Draw(QStringLiteral("K100-P-R"));
    EXPECT_TRUE(InkNear(image, Quarter(TopLeft, RightMiddle)));
    EXPECT_TRUE(InkNear(image, Quarter(BottomLeft, RightMiddle)));
    EXPECT_FALSE(InkNear(image, Quarter(TopRight, LeftMiddle)));
    EXPECT_FALSE(InkNear(image, Quarter(TopLeft, BottomMiddle))); // no tilting
}

} // namespace
