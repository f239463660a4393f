// Every figure of the position dialog as a sketch picture for a look by eye (see
// support/shots.h), with the sizes of two option sets, and the positions in an order file for the
// sketch command: DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_sizing
#include "figures.h"
#include "sizing/sketch_image.h"
#include "support/shots.h"

#include <gtest/gtest.h>

DIRAVIR_SHOT(SketchGallery)
{
    TokfOrder order;
    const QStringList names = AddEveryFigure(order);
    for (int i = 0; i < order.PositionCount(); ++i)
        for (const auto& [suffix, options] : {std::pair{"-02", SizeOptions({0, 2})}, std::pair{"-01", SizeOptions({0, 1})}})
            SaveShot(RenderSketch(order.Position(i), {480, 480}, options), names[i] + QLatin1String(suffix));
    EXPECT_TRUE(order.SaveToFile(ShotsDir() + QStringLiteral("/gallery.kfo370")));
}
