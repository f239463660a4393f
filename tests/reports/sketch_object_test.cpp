/*
 * Checks the sketch report object, a TokfFRDrawView made from the "sketch" object kind: how it is
 * registered, what it draws when unbound, when bound without a position and when bound to a
 * position, and that a saved template keeps its geometry but not its binding. Each drawing loads
 * Template, then Render prepares the report and rasterises the first page at Dpi. Ink then
 * measures the pixels inside Frame. Binding happens in OnBeforePrint, which the report calls with
 * its views while preparing.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "model/construction.h"
#include "platform/report/report.h"
#include "platform/report/report_object_kinds.h"
#include "platform/report/report_xml.h"
#include "reports/okf_fr_draw_view.h"

namespace {

// A title band with one sketch frame 60 x 40 mm at (20, 10) of an A5 page with 10 mm margins.
const QByteArray Template = "<diravir-report><page size=\"A5\" margins=\"10\">"
                            "<band kind=\"report-title\" height=\"60\">"
                            "<sketch name=\"OKFImage1\" left=\"20\" top=\"10\" width=\"60\" height=\"40\"/>"
                            "</band></page></diravir-report>";

constexpr double Dpi = 100;
// Converts millimetres to pixels at Dpi: k = 100 / 25.4 ≈ 3.94 pixels per mm, with each corner
// truncated. The 60 x 40 mm frame at (30, 20) therefore runs from (118, 78) to (354, 236).
QRect PixelsOf(const QRectF& mm)
{
    const double k = Dpi / 25.4;
    return QRect(QPoint(static_cast<int>(mm.left() * k), static_cast<int>(mm.top() * k)),
                 QPoint(static_cast<int>(mm.right() * k), static_cast<int>(mm.bottom() * k)));
}
// The template puts the sketch at (20, 10), and the 10 mm page margins shift it to (30, 20) on the
// page.
const QRect Frame = PixelsOf(QRectF(30, 20, 60, 40)); // on the page

// The bounding box of the pixels that pass the test, inside the frame (its border excluded).
template <typename TTest>
QRect Ink(const QImage& image, TTest test)
{
    // Starts empty and grows by union with each passing pixel, so an empty result means no pixel
    // passed; the 3-pixel inset keeps the frame line itself out.
    QRect box;
    for (int y = Frame.top() + 3; y < Frame.bottom() - 3; ++y)
        for (int x = Frame.left() + 3; x < Frame.right() - 3; ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Red wants a strong red channel with weak green and blue; Dark wants a grey level below half.
bool Red(QRgb c) { return qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 110; }
bool Dark(QRgb c) { return qGray(c) < 128; }

class SketchObjectTest : public ::testing::Test
{
protected:
    // Prepares the report anew on each call and renders only page 0. When DIRAVIR_KEEP_REPORTS
    // names a folder, the page is also saved there as the test's name with .png.
    QImage Render()
    {
        const TPreparedReport prepared = Report.Prepare();
        QImage page = RenderReportPage(prepared.Pages.at(0), Dpi);
        if (const QByteArray keep = qgetenv("DIRAVIR_KEEP_REPORTS"); !keep.isEmpty())
            page.save(QString::fromLocal8Bit(keep) + QLatin1Char('/')
                      + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                      + QStringLiteral(".png"));
        return page;
    }

    // Kept alive for the whole test next to Report; the first test expects the sketch kind to be
    // found while it exists.
    TokfFRDrawObject Registration;
    TReport Report;
};

TEST_F(SketchObjectTest, IsAnObjectKindOfTheEngine)
{
    const TReportObjectKind* kind = TReportObjectKinds::Find(QStringLiteral("sketch"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->BaseName, QStringLiteral("OKFImage"));
    EXPECT_EQ(kind->Hint, QStringLiteral("Вставить эскиз створки"));
    EXPECT_FALSE(kind->Icon.isNull());
    const std::unique_ptr<TReportView> view = kind->Create();
    ASSERT_NE(dynamic_cast<TokfFRDrawView*>(view.get()), nullptr);
    // A freshly created view starts unbound.
    EXPECT_FALSE(static_cast<TokfFRDrawView*>(view.get())->Bound);
}

// Unbound (the designer, a preview without a document): "ЭСКИЗ ИЗДЕЛИЯ" in red, centred.
TEST_F(SketchObjectTest, UnboundShowsThePlaceholderCentred)
{
    Report.LoadFromText(Template);
    const QImage page = Render();
    const QRect red = Ink(page, Red);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.center().x(), Frame.center().x(), 3);
    EXPECT_NEAR(red.center().y(), Frame.center().y(), 3);
    EXPECT_LT(red.width(), Frame.width());
}

// Bound where no position is current (a title before the positions start): only the frame.
TEST_F(SketchObjectTest, BoundWithoutAPositionDrawsOnlyItsFrame)
{
    Report.LoadFromText(Template);
    // Binds the drawing function with a null position, as when no position is current.
    Report.OnBeforePrint = [](TReportView& view) {
        if (auto* sketch = dynamic_cast<TokfFRDrawView*>(&view))
            sketch->Bind(DrawPositionSketch, nullptr);
    };
    const QImage page = Render();
    // Every pixel inside the frame border stays pure white, so neither the placeholder nor a
    // sketch is drawn.
    EXPECT_TRUE(Ink(page, [](QRgb c) { return c != qRgb(255, 255, 255); }).isEmpty());
    // The frame's left edge at mid-height is darker than grey level 200, so the border itself is
    // still drawn.
    EXPECT_LT(qGray(page.pixel(Frame.left(), Frame.center().y())), 200); // the frame line
}

TEST_F(SketchObjectTest, BoundToAPositionDrawsItsSketchInside)
{
    TokfConstruction position;
    position.Arrangement = arLeftMain;
    // A 1300 x 1400 mullioned outline with the left sash main, the same as figure 1 of the
    // position dialog.
    position.BuildOutline(TOutlineShape{1300, 1400, 1, 600, 700, 0, 0}, 201);
    Report.LoadFromText(Template);
    std::vector<const TokfConstruction*> bound;
    Report.OnBeforePrint = [&](TReportView& view) {
        if (auto* sketch = dynamic_cast<TokfFRDrawView*>(&view)) {
            sketch->Bind(DrawPositionSketch, &position);
            // Records the position the view took, to show the hook ran once and bound this one.
            bound.push_back(sketch->Position);
        }
    };
    const QImage page = Render();
    EXPECT_EQ(bound, std::vector<const TokfConstruction*>{&position});
    // The red placeholder is not drawn once a position is bound.
    EXPECT_TRUE(Ink(page, Red).isEmpty());
    const QRect ink = Ink(page, Dark);
    ASSERT_FALSE(ink.isEmpty());
    // A window taller than wide fills the frame's height and keeps its proportions, so its width
    // (with the chains) is a good part of the frame's, around the frame's middle.
    EXPECT_GT(ink.height(), Frame.height() * 3 / 4);
    EXPECT_GT(ink.width(), Frame.width() / 3);
    EXPECT_NEAR(ink.center().x(), Frame.center().x(), Frame.width() / 8);
}

TEST_F(SketchObjectTest, ASavedTemplateKeepsTheGeometryAndLoadsUnbound)
{
    TReport first;
    first.LoadFromText(Template);
    auto* sketch = dynamic_cast<TokfFRDrawView*>(first.FindObject(QStringLiteral("OKFImage1")));
    ASSERT_NE(sketch, nullptr);
    TokfConstruction position;
    // Binding before saving shows that the binding is not written into the template.
    sketch->Bind(DrawPositionSketch, &position);
    const QByteArray saved = WriteReportTemplate(first.Template());
    // The element is written back with the same attributes it was read with.
    EXPECT_TRUE(saved.contains("<sketch name=\"OKFImage1\" left=\"20\" top=\"10\" width=\"60\" height=\"40\"/>"));
    Report.LoadFromText(saved);
    const auto* loaded = dynamic_cast<const TokfFRDrawView*>(Report.FindObject(QStringLiteral("OKFImage1")));
    ASSERT_NE(loaded, nullptr);
    // Geometry stays in the template's millimetres, without the page margins.
    EXPECT_EQ(loaded->Geometry, QRectF(20, 10, 60, 40));
    EXPECT_FALSE(loaded->Bound);
    EXPECT_EQ(loaded->Position, nullptr);
}

} // namespace
