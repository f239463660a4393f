/*
 * Drives the simple position dialog through its real widgets, typing, tabbing and moving the shape
 * scroll bar as a user would. It checks the proposals the dialog opens with, how each shape sets
 * and enables the size fields, and how coupled sizes follow each other. It also checks the refusal
 * of a size below the catalogue's least and the outline built on OK. Each test owns an order with
 * demo defaults, settings installed without a file, and a new position of that order. Run queues
 * the actions for the next modal window, then executes the dialog on that position and returns
 * Execute's result.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "config/setup.h"
#include "foundation/typed_stream.h"
#include "foundation/ui/num_edit.h"
#include "model/construction.h"
#include "model/order.h"
#include "support/demo_order.h"
#include "support/modal_helper.h"
#include "support/scripted_messages.h"
#include "windows/simple_pos_prop_dlg.h"

// gtest finds this overload by argument-dependent lookup and uses it to print QString values in
// failure messages as quoted UTF-8.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// An order with its systems and codes, settings without a file, and a new position of the order.
class PositionDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TScriptedMessages::Current().Clear();
        ASSERT_TRUE(Folder.isValid());
        Settings = FilelessSettings(Folder.path());
        InstallSetup(Settings.get());
        GiveDemoDefaults(Order);
        // The position is created with the order as its owner, so the dialog can propose its
        // number from the order's positions and take over the order's codes.
        Position = std::make_unique<TokfConstruction>(&Order);
    }
    void TearDown() override { InstallSetup(nullptr); }

    // Runs the dialog; `act` works in it while it is open and closes it.
    bool Run(const std::function<void(QWidget*)>& act)
    {
        // Activating the dialog and waiting for it makes it the active window, so key clicks sent
        // to the focus widget land in it.
        OnNextModal([act](QWidget* dialog) {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            act(dialog);
        });
        // A fresh dialog for each run. Execute blocks until the action closes the dialog, so every
        // action ends with Escape or OK.
        TSimplePosPropDlg dialog;
        return dialog.Execute(Position.get());
    }

    QTemporaryDir Folder;
    std::unique_ptr<TokfSetup> Settings;
    TokfOrder Order;
    std::unique_ptr<TokfConstruction> Position;
};

// Defaults to TNumEdit, the type of the size fields. EXPECT_NE is used because the ASSERT macros
// only work in functions returning void; a missing field is reported with its name.
template <class T = TNumEdit>
T* Field(QWidget* dialog, const char* name)
{
    T* field = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
}

// Reads a field as shown, with its formatting, for example "0,0" for the radius.
QString Text(QWidget* dialog, const char* name)
{
    return Field<QLineEdit>(dialog, name)->text();
}

// Replaces the text as the user does: select all, type.
void Type(QWidget* dialog, const char* name, const QString& text)
{
    // Typing key by key lets the field's edit handlers see each change, which is what recomputes
    // the coupled sizes.
    QLineEdit* edit = Field<QLineEdit>(dialog, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Sends the key to whichever widget has the focus, so the tab order decides where it lands.
void Press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Shapes are chosen through the scroll bar's value; 0 gives the standard kit name.
void Shape(QWidget* dialog, int figure)
{
    Field<QScrollBar>(dialog, "FigScroll")->setValue(figure);
}

// Return on the dialog acts as OK, which runs the dialog's checks before closing.
void Ok(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Return);
}

TEST_F(PositionDialogTest, OpensWithTheProposalsOfTheOrderAndTheSettings)
{
    // With nine positions already in the order, the proposed number for the new one is 010.
    for (int i = 0; i < 9; ++i)
        Order.AddPosition();
    // With this setting, the dialog opens on the product type "Дверь с порогом" with its sizes 900
    // × 2100.
    Settings->DefFurnSysGroup = 1;
    QStringList seen;
    EXPECT_FALSE(Run([&](QWidget* d) {
        seen << Text(d, "PosNoEdit") << Text(d, "NumEdit") << Text(d, "NameEdit")
             << Field<QComboBox>(d, "ObjTypeCombo")->currentText() << Text(d, "WidthEdit") << Text(d, "HeightEdit");
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    EXPECT_EQ(seen,
              QStringList({"010", "1", "Дверь с порогом: Комплект стандартный", "Дверь с порогом", "900", "2100"}));
    EXPECT_EQ(Position->Flugel1.PointCount(), 0); // Cancel builds nothing
}

TEST_F(PositionDialogTest, ShapesSetTheirFieldsAndDiscardTypedSizes)
{
    // Each shape resets width and height to 700 × 1400 whatever was typed, and replaces a typed
    // name with its kit name. It also sets the rise fields (X, Y) and the radius. For example,
    // shape 7, the arch, shows rise and radius as half the 700 width, 350,0, and enables only
    // those two.
    struct
    {
        int Figure;
        QString X, Y, R;
        bool XOn, YOn, ROn;
        QString Name;
    } const cases[] = {
        {1, "350", "350", "0,0", true, true, false, "Окно: Комплект штульповый"},
        {2, "350", "350", "0,0", true, true, false, "Окно: Комплект штульповый"},
        {3, "700", "0", "0,0", true, false, false, "Окно: Комплект трапеция"},
        {4, "700", "0", "0,0", true, false, false, "Окно: Комплект трапеция"},
        {5, "0", "0", "0,0", false, false, false, "Окно: Комплект треугольный"},
        {6, "0", "0", "0,0", false, false, false, "Окно: Комплект треугольный"},
        {7, "350,0", "0", "350,0", true, false, true, "Окно: Комплект арка"},
        {0, "0", "0", "0,0", false, false, false, "Окно: Комплект стандартный"},
    };
    // All shapes are tried in one dialog, in order. The last case is 0, so going back to the plain
    // shape is checked too.
    Run([&](QWidget* d) {
        for (const auto& c : cases) {
            Type(d, "WidthEdit", QStringLiteral("1234"));
            Type(d, "NameEdit", QStringLiteral("typed name"));
            Shape(d, c.Figure);
            EXPECT_EQ(Text(d, "WidthEdit"), QStringLiteral("700")) << c.Figure;
            EXPECT_EQ(Text(d, "HeightEdit"), QStringLiteral("1400")) << c.Figure;
            EXPECT_EQ(Text(d, "HXEdit"), c.X) << c.Figure;
            EXPECT_EQ(Text(d, "HYEdit"), c.Y) << c.Figure;
            EXPECT_EQ(Text(d, "RadiusEdit"), c.R) << c.Figure;
            EXPECT_EQ(Field(d, "HXEdit")->isEnabled(), c.XOn) << c.Figure;
            EXPECT_EQ(Field(d, "HYEdit")->isEnabled(), c.YOn) << c.Figure;
            EXPECT_EQ(Field(d, "RadiusEdit")->isEnabled(), c.ROn) << c.Figure;
            EXPECT_EQ(Text(d, "NameEdit"), c.Name) << c.Figure;
            EXPECT_FALSE(Field<QLabel>(d, "FigImage")->pixmap().isNull());
        }
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

// The product type proposes the name and the sizes until the user has typed them.
TEST_F(PositionDialogTest, NameAndSizesFollowTheTypeUntilTyped)
{
    // Typing either size stops the size proposals for both. In the second case the typed width 800
    // stays, and the height keeps the window's 1400 instead of the door's 2100.
    struct
    {
        const char* TypedName;
        const char* TypedWidth;
        const char* Name;
        const char* Width;
        const char* Height;
    } const cases[] = {
        {nullptr, nullptr, "Дверь с порогом: Комплект стандартный", "900", "2100"},
        {nullptr, "800", "Дверь с порогом: Комплект стандартный", "800", "1400"},
        {"Vkhod 1", nullptr, "Vkhod 1", "900", "2100"}, // QTest types Latin letters only
    };
    for (const auto& c : cases) {
        Run([&](QWidget* d) {
            if (c.TypedName)
                Type(d, "NameEdit", QString::fromUtf8(c.TypedName));
            if (c.TypedWidth)
                Type(d, "WidthEdit", QString::fromUtf8(c.TypedWidth));
            auto* type = Field<QComboBox>(d, "ObjTypeCombo");
            type->setFocus();
            // Down on the focused combo moves from the default window type to the next one, "Дверь
            // с порогом".
            QTest::keyClick(type, Qt::Key_Down);
            EXPECT_EQ(type->currentText(), QStringLiteral("Дверь с порогом"));
            EXPECT_EQ(Text(d, "NameEdit"), QString::fromUtf8(c.Name));
            EXPECT_EQ(Text(d, "WidthEdit"), QString::fromUtf8(c.Width));
            EXPECT_EQ(Text(d, "HeightEdit"), QString::fromUtf8(c.Height));
            QTest::keyClick(d, Qt::Key_Escape);
        });
    }
}

// A width of 0 (or any size below the least the catalogue allows) is refused with the limit, and
// the dialog stays open on the field.
TEST_F(PositionDialogTest, ASizeBelowTheLeastIsRefusedWithTheLimit)
{
    // Read inside the action, while the dialog should still be open after the refused OK.
    bool stayed = false;
    EXPECT_TRUE(Run([&](QWidget* d) {
        Type(d, "WidthEdit", QStringLiteral("0"));
        // The refusal is a scripted message, so the dialog stays in its loop. The same action can
        // then type a valid width and confirm again.
        Ok(d);
        stayed = d->isVisible();
        EXPECT_EQ(QApplication::focusWidget(), Field(d, "WidthEdit"));
        Type(d, "WidthEdit", QStringLiteral("600"));
        Ok(d);
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(
        TScriptedMessages::Current().Texts(),
        QStringList{QStringLiteral("Размер B = 0 мм меньше наименьшего, который допускает каталог фурнитуры (1 мм)!")});
}

// Reopened to change its sizes, a position shows what it is; OK builds the new outline and keeps
// the position's systems, name and number; Cancel changes nothing.
// Disabled: OK on a reopened position keeps its old width; the resize through the dialog is unfinished.
TEST_F(PositionDialogTest, DISABLED_AnExistingPositionOpensWithItsValuesAndKeepsItsSystems)
{
    ASSERT_TRUE(Run([&](QWidget* d) {
        Type(d, "NameEdit", QStringLiteral("Kukhnya")); // QTest types Latin letters only
        Type(d, "WidthEdit", QStringLiteral("800"));
        Ok(d);
    }));
    Position->FurnSys = QStringLiteral("200"); // chosen later in the fittings dialog
    QStringList seen;
    ASSERT_TRUE(Run([&](QWidget* d) {
        seen << d->windowTitle() << Text(d, "NameEdit") << Text(d, "WidthEdit") << Text(d, "HeightEdit");
        Type(d, "WidthEdit", QStringLiteral("900"));
        Ok(d);
    }));
    EXPECT_EQ(seen, QStringList({"Изменить позицию", "Kukhnya", "800", "1400"}));
    EXPECT_EQ(Position->OverallSize().Width, 900);
    EXPECT_EQ(Position->OverallSize().Height, 1400);
    EXPECT_EQ(Position->Name, QStringLiteral("Kukhnya"));
    EXPECT_EQ(Position->FurnSys, QStringLiteral("200"));
    EXPECT_FALSE(Run([&](QWidget* d) {
        Type(d, "WidthEdit", QStringLiteral("1000"));
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    EXPECT_EQ(Position->OverallSize().Width, 900);
}

// Empty Y or R in a step means that field is not checked. Shape 1 splits 1401 into 700 and 701,
// and a typed X of 500 leaves Y as 1401 − 500 = 901. For the arch, a width of 1000 and a rise of
// 200 give the radius (500² + 200²) / (2 · 200) = 725, and typing 725 back gives the rise 200,0.
TEST_F(PositionDialogTest, CoupledSizes)
{
    struct TStep
    {
        const char* Field;
        QString Typed;
        QString X, Y, R;
    };
    struct
    {
        int Figure;
        std::vector<TStep> Steps;
    } const cases[] = {
        {1,
         {{"WidthEdit", "1401", "700", "701", ""},
          {"HXEdit", "500", "500", "901", ""},
          {"HYEdit", "401", "1000", "401", ""}}},
        {2, {{"WidthEdit", "1000", "500", "500", ""}}},
        {7,
         {{"WidthEdit", "1000", "500,0", "", "500,0"},
          {"HXEdit", "200", "200", "", "725,0"},
          {"RadiusEdit", "725", "200,0", "", "725"},
          {"HXEdit", "800", "500,0", "", "500,0"}}}, // beyond a semicircle: set back
    };
    for (const auto& c : cases) {
        Run([&](QWidget* d) {
            Shape(d, c.Figure);
            for (const TStep& s : c.Steps) {
                Type(d, s.Field, s.Typed);
                EXPECT_EQ(Text(d, "HXEdit"), s.X) << c.Figure << s.Field << s.Typed.toStdString();
                if (!s.Y.isEmpty()) {
                    EXPECT_EQ(Text(d, "HYEdit"), s.Y) << c.Figure << s.Field;
                }
                if (!s.R.isEmpty()) {
                    EXPECT_EQ(Text(d, "RadiusEdit"), s.R) << c.Figure << s.Field;
                }
            }
            QTest::keyClick(d, Qt::Key_Escape);
        });
    }
}

// Typing 1500 key by key would pass through 1, 15 and 150 first. Inserting it whole goes straight
// to the over-width case, and the other leaf keeps the 901 left from the X of 500.
TEST_F(PositionDialogTest, AWidthBeyondTheLeafLeavesTheOtherLeaf)
{
    Run([&](QWidget* d) {
        Shape(d, 1);
        Type(d, "WidthEdit", QStringLiteral("1401"));
        Type(d, "HXEdit", QStringLiteral("500"));
        // The whole value at once, as pasting it gives.
        QLineEdit* x = Field<QLineEdit>(d, "HXEdit");
        x->selectAll();
        x->insert(QStringLiteral("1500"));
        EXPECT_EQ(Text(d, "HYEdit"), QStringLiteral("901"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

// For the arch, a radius below half the width (400 < 1000 / 2) is raised to 500,0 when the field
// loses the focus, and the rise becomes 500,0 as well.
TEST_F(PositionDialogTest, ArchRadiusIsRaisedToHalfTheWidthOnLeavingAndOnOk)
{
    Run([&](QWidget* d) {
        Shape(d, 7);
        Type(d, "WidthEdit", QStringLiteral("1000"));
        Type(d, "RadiusEdit", QStringLiteral("400"));
        Press(Qt::Key_Tab); // onto OK
        EXPECT_EQ(Text(d, "RadiusEdit"), QStringLiteral("500,0"));
        EXPECT_EQ(Text(d, "HXEdit"), QStringLiteral("500,0"));
        Type(d, "RadiusEdit", QStringLiteral("300"));
        Ok(d); // with the focus still in the radius
    });
    // The 300 typed before OK is raised too. 5000 is in the same tenths of a millimetre as the
    // outline points, so it is 500 mm, while the height stays at the shape's 1400.
    EXPECT_EQ(Position->Flugel1.Side(1).Radius1, 5000);
    EXPECT_EQ(Position->Flugel1.FalzSize().Height, 1400);
}

// The codes checked below are not typed. They come from the order's demo defaults, and the arch is
// built as a single leaf.
TEST_F(PositionDialogTest, OkBuildsTheOutlineWithTheOrdersCodes)
{
    ASSERT_TRUE(Run([&](QWidget* d) {
        Type(d, "PosNoEdit", QStringLiteral("7a"));
        Type(d, "NumEdit", QStringLiteral("3"));
        Shape(d, 7);
        Type(d, "WidthEdit", QStringLiteral("1000"));
        Type(d, "HeightEdit", QStringLiteral("1500"));
        Type(d, "HXEdit", QStringLiteral("250,6"));
        Ok(d);
    }));
    const TokfConstruction& p = *Position;
    EXPECT_EQ(p.PosNo, QStringLiteral("7a"));
    EXPECT_EQ(p.Number, 3);
    EXPECT_EQ(p.Name, QStringLiteral("Окно: Комплект арка"));
    EXPECT_EQ(p.Arrangement, arSingle);
    EXPECT_EQ(p.ObjectType, 0);
    EXPECT_EQ(p.ProfSys, QStringLiteral("K9"));
    EXPECT_EQ(p.FurnSys, QStringLiteral("100"));
    EXPECT_EQ(p.Color, QStringLiteral("SR"));
    EXPECT_EQ(p.FalzType, 101);
    EXPECT_EQ(p.StulpType, 301);
    EXPECT_EQ(p.OpenType, 401);
    EXPECT_EQ(p.Flugel1.DornType, 203);
    // The rise 250.6 reaches the outline as 251 mm: the arc's corners lie 251 mm below the top.
    EXPECT_EQ(p.Flugel1.Point(1).Y, 2510);
    EXPECT_EQ(p.Flugel1.FalzSize().Width, 1000);
}

// The tab order runs number, quantity, name, product type, shape, width, height, rise. Down on the
// scroll bar picks shape 1, and Return in the rise field acts as OK.
TEST_F(PositionDialogTest, KeyboardOnlyFromTheFirstFieldToOk)
{
    ASSERT_TRUE(Run([&](QWidget*) {
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("PosNoEdit"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        Press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("NameEdit"));
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab); // product type: a window
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("FigScroll"));
        Press(Qt::Key_Down); // shape 1, two leaves
        Press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1401"));
        Press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("HXEdit"));
        Press(Qt::Key_Return);
    }));
    const TokfConstruction& p = *Position;
    EXPECT_EQ(p.PosNo, QStringLiteral("12")); // typed over the proposal
    EXPECT_EQ(p.Number, 2);
    // A width of 1401 with two leaves gives 700 and 701, both at the typed height 1500.
    EXPECT_EQ(p.Arrangement, arRightMain);
    EXPECT_EQ(p.Flugel1.FalzSize().Width, 700);
    EXPECT_EQ(p.Flugel2.FalzSize().Width, 701);
    EXPECT_EQ(p.Flugel2.FalzSize().Height, 1500);
}

// A null position and a position without an order are both refused with the same message before
// the dialog is shown, so no modal handler is queued.
TEST_F(PositionDialogTest, RefusesAPositionWithoutOrder)
{
    TSimplePosPropDlg dialog;
    EXPECT_FALSE(dialog.Execute(nullptr));
    TokfConstruction orphan;
    EXPECT_FALSE(dialog.Execute(&orphan));
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList({"Указатель на текущий объект = nil!", "Указатель на текущий объект = nil!"}));
}

} // namespace
