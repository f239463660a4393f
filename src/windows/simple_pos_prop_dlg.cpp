/*
 * Collects a new position for a construction: number, pieces, name, product type, one of eight
 * outline shapes picked on a scroll bar with a preview, and the shape's sizes. Execute refuses a
 * construction without an order; Open then fills defaults from the order and the setup, the dialog
 * runs modally, and Confirm writes the fields and the order's systems into the construction and
 * builds its outline. Changing the shape resets every size to its default. The change slots keep
 * the size fields consistent by writing to each other, and the Coupling flag, set through
 * TFlagScope, stops those writes from starting the rules again. Confirm backs the construction up
 * first and tries to restore it when any later step throws.
 */
#include "windows/simple_pos_prop_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <optional>

#include "config/setup.h"
#include "foundation/error.h"
#include "foundation/geometry.h"
#include "foundation/messages.h"
#include "foundation/ui/num_edit.h"
#include "foundation/ui/storable_text.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/position_backup.h"
#include "model/position_proposal.h"
#include "sizing/shape_picture.h"

namespace {

// Scroll value of the arch, the only shape with an enabled radius field.
constexpr int ArchFigure = 7;
// Pixel side of the shape preview; the picture and the scroll bar are made 4 pixels larger to
// leave room for the frame.
constexpr int PictureSide = 86;

// Shapes 1 and 2 split the width into X and Y; shapes 3 and 4 use X alone, starting at half the
// height.
bool TwoLeaves(int figure) { return figure == 1 || figure == 2; }
bool Trapezoid(int figure) { return figure == 3 || figure == 4; }

// Every size field starts with five digits; the number style and decimals are set per shape later.
TNumEdit* SizeEdit(const char* name)
{
    auto* edit = new TNumEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDigits(5);
    return edit;
}

void SetInteger(TNumEdit* edit, int value)
{
    edit->SetNumStyle(nsInteger);
    edit->SetValue(value);
}

// Sets the flag for the lifetime of a scope and sets it to false on exit, even when an exception
// leaves the scope. It writes false rather than the earlier value, so each use starts with the
// flag clear.
class TFlagScope
{
public:
    explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& Flag;
};

} // namespace

// All fields are created in the initializer list, so the size edits exist before the layouts, tab
// order and connections below refer to them.
TSimplePosPropDlg::TSimplePosPropDlg(QWidget* parent)
    : QDialog(parent),
      PosNoEdit(new QLineEdit),
      NumEdit(SizeEdit("NumEdit")),
      NameEdit(new QLineEdit),
      ObjTypeCombo(new QComboBox),
      FigScroll(new QScrollBar(Qt::Vertical)),
      FigImage(new QLabel),
      WidthEdit(SizeEdit("WidthEdit")),
      HeightEdit(SizeEdit("HeightEdit")),
      HXEdit(SizeEdit("HXEdit")),
      HYEdit(SizeEdit("HYEdit")),
      RadiusEdit(SizeEdit("RadiusEdit"))
{
    setObjectName(QStringLiteral("SimplePosPropDlg"));
    setWindowTitle(QStringLiteral("Новая позиция"));
    PosNoEdit->setObjectName(QStringLiteral("PosNoEdit"));
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    RefuseUnstorableText(PosNoEdit);
    RefuseUnstorableText(NameEdit);
    ObjTypeCombo->setObjectName(QStringLiteral("ObjTypeCombo"));
    FigScroll->setObjectName(QStringLiteral("FigScroll"));
    FigImage->setObjectName(QStringLiteral("FigImage"));
    ObjTypeCombo->addItems({QStringLiteral("Окно"), QStringLiteral("Дверь с порогом")});
    RadiusEdit->SetDecimals(1);
    for (TNumEdit* edit : {NumEdit, WidthEdit, HeightEdit, HXEdit, HYEdit, RadiusEdit})
        edit->setMaximumWidth(90);

    // Eight shapes take the values 0 to 7; a page step moves three shapes.
    FigScroll->setRange(0, 7);
    FigScroll->setSingleStep(1);
    FigScroll->setPageStep(3);
    // The shape is chosen with the arrow keys as well as with the mouse.
    FigScroll->setFocusPolicy(Qt::StrongFocus);
    // Both are filtered: the picture forwards wheel turns to the scroll bar, and the scroll bar's
    // focus changes restyle the picture.
    FigScroll->installEventFilter(this);
    FigImage->installEventFilter(this);
    const QString shapeTip = QStringLiteral("Форма изделия: стрелки вверх и вниз или колесо мыши");
    FigScroll->setToolTip(shapeTip);
    FigImage->setToolTip(shapeTip);
    FigImage->setFixedSize(PictureSide + 4, PictureSide + 4);
    FigImage->setAlignment(Qt::AlignCenter);
    FigImage->setFrameShape(QFrame::StyledPanel);

    auto* header = new QGridLayout;
    // Each label gets a buddy, so its &-marked letter moves the focus to that field.
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    header->addWidget(label(QStringLiteral("Позиция &№"), PosNoEdit), 0, 0);
    header->addWidget(PosNoEdit, 0, 1);
    header->addWidget(label(QStringLiteral("&Кол-во, комп."), NumEdit), 0, 2, Qt::AlignRight);
    header->addWidget(NumEdit, 0, 3);
    header->addWidget(label(QStringLiteral("&Наименование"), NameEdit), 1, 0);
    header->addWidget(NameEdit, 1, 1, 1, 3);
    header->addWidget(label(QStringLiteral("Т&ип изделия"), ObjTypeCombo), 2, 0);
    header->addWidget(ObjTypeCombo, 2, 1, 1, 3);
    // Column 1 takes the spare width, so the number and name fields stretch.
    header->setColumnStretch(1, 1);

    auto* shape = new QVBoxLayout;
    shape->addWidget(label(QStringLiteral("&Тип"), FigScroll));
    auto* picture = new QHBoxLayout;
    FigScroll->setFixedHeight(PictureSide + 4);
    picture->addWidget(FigScroll);
    picture->addWidget(FigImage);
    shape->addLayout(picture);
    shape->addStretch();

    auto* sizes = new QFormLayout;
    sizes->addRow(label(QStringLiteral("Размер &B"), WidthEdit), WidthEdit);
    sizes->addRow(label(QStringLiteral("Размер &H"), HeightEdit), HeightEdit);
    sizes->addRow(label(QStringLiteral("Размер &X"), HXEdit), HXEdit);
    sizes->addRow(label(QStringLiteral("Размер &Y"), HYEdit), HYEdit);
    sizes->addRow(label(QStringLiteral("&Радиус R"), RadiusEdit), RadiusEdit);

    auto* body = new QHBoxLayout;
    body->addLayout(shape);
    body->addSpacing(16);
    body->addLayout(sizes);
    body->addStretch();

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Only a button already inside the dialog becomes its lasting default: one made default before
    // loses that for good once the focus has passed over it, and Enter would do nothing then.
    ok->setDefault(true);

    // Focus follows the visual order from the header through the shape bar and sizes to the
    // buttons; each step links a widget to the next one.
    QWidget* order[] = {PosNoEdit, NumEdit, NameEdit, ObjTypeCombo, FigScroll, WidthEdit,
                        HeightEdit, HXEdit, HYEdit, RadiusEdit, ok, cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The textChanged slots couple the sizes as they are typed. Raising the radius to half the
    // width waits for editingFinished, so intermediate values are not corrected while still being
    // typed.
    connect(FigScroll, &QScrollBar::valueChanged, this, &TSimplePosPropDlg::FigScrollChange);
    connect(WidthEdit, &QLineEdit::textChanged, this, &TSimplePosPropDlg::WidthEditChange);
    connect(HXEdit, &QLineEdit::textChanged, this, &TSimplePosPropDlg::HXEditChange);
    connect(HYEdit, &QLineEdit::textChanged, this, &TSimplePosPropDlg::HYEditChange);
    connect(RadiusEdit, &QLineEdit::textChanged, this, &TSimplePosPropDlg::RadiusEditChange);
    connect(RadiusEdit, &QLineEdit::editingFinished, this, &TSimplePosPropDlg::RadiusEditExit);
}

bool TSimplePosPropDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A wheel turn over the picture is sent to the scroll bar and consumed, so it steps the shape
    // just as it would on the bar itself.
    if (watched == FigImage && event->type() == QEvent::Wheel) {
        QApplication::sendEvent(FigScroll, event);
        return true;
    }
    // A scroll bar draws no focus frame of its own; the picture beside it shows where the focus is.
    if (watched == FigScroll && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        FigImage->setStyleSheet(event->type() == QEvent::FocusIn
                                    ? QStringLiteral("QLabel { border: 2px solid palette(highlight); }")
                                    : QString());
    return QDialog::eventFilter(watched, event);
}

// The shape number is the scroll bar position, 0 to 7.
int TSimplePosPropDlg::Figure() const { return FigScroll->value(); }

bool TSimplePosPropDlg::Execute(TokfConstruction* construction)
{
    // Both checks come before Open, which reads the order's position count.
    if (!construction || !construction->Order) {
        ShowError(QStringLiteral("Указатель на текущий объект = nil!"));
        return false;
    }
    Open(*construction);
    if (exec() != QDialog::Accepted)
        return false;
    return Confirm(*construction);
}

void TSimplePosPropDlg::Open(const TokfConstruction& construction)
{
    // A new position starts at one piece, with a number proposed from the order's position count.
    NumEdit->SetValue(1);
    PosNoEdit->setText(ProposedPosNo(construction.Order->PositionCount()));
    NameEdit->setText(ProposedPositionName(0, 0));
    // Type 0 from the setup selects the first item and any other value the second, while
    // DefaultSizes receives the raw value.
    const int objectType = HasSetup() ? Setup().DefFurnSysGroup : 0;
    ObjTypeCombo->setCurrentIndex(objectType == 0 ? 0 : 1);
    DefaultSizes(objectType, DefaultWidth, DefaultHeight);
    // With the signal blocked, setting 0 does not reach FigScrollChange; the direct call below
    // runs it exactly once, even when the bar is already at 0 and would emit nothing.
    const QSignalBlocker quiet(FigScroll);
    FigScroll->setValue(0);
    FigScrollChange();
    // The proposed number is typed over, not appended to.
    PosNoEdit->setFocus();
    PosNoEdit->selectAll();
}

void TSimplePosPropDlg::FigScrollChange()
{
    // The preview is redrawn for the new shape before the sizes are reset.
    const int figure = Figure();
    FigImage->setPixmap(QPixmap::fromImage(ShapePicture(figure, PictureSide)));
    {
        // Every write below fires a size field's textChanged slot; with Coupling set those slots
        // return at once, so the defaults are not rewritten by the rules.
        const TFlagScope coupling(Coupling);
        SetInteger(WidthEdit, DefaultWidth);
        SetInteger(HeightEdit, DefaultHeight);
        HeightEdit->setEnabled(true);
        SetInteger(HXEdit, 0);
        SetInteger(HYEdit, 0);
        RadiusEdit->SetNumStyle(nsFloat);
        RadiusEdit->SetValue(0);
        // For two leaves the width is split into X and Y, e.g. a default width of 1301 gives X 650
        // and Y 651.
        if (TwoLeaves(figure)) {
            SetInteger(HXEdit, DefaultWidth / 2);
            SetInteger(HYEdit, DefaultWidth - DefaultWidth / 2);
        } else if (Trapezoid(figure)) {
            // For a trapezoid X starts at half the height, e.g. 1400 gives 700.
            SetInteger(HXEdit, DefaultHeight / 2);
        } else if (figure == ArchFigure) {
            // The arch's rise may be fractional.
            HXEdit->SetNumStyle(nsFloat);
            HXEdit->SetDecimals(1);
        }
        HXEdit->setEnabled(TwoLeaves(figure) || Trapezoid(figure) || figure == ArchFigure);
        HYEdit->setEnabled(TwoLeaves(figure));
        RadiusEdit->setEnabled(figure == ArchFigure);
        // The arch starts with a radius of half the width, e.g. 1300 gives 650, and the rise
        // follows from it.
        if (figure == ArchFigure)
            SetArchRadius(DefaultWidth / 2.0);
    }
    // The name is proposed after the flag is cleared, from the product type and the shape.
    NameEdit->setText(ProposedPositionName(ObjTypeCombo->currentIndex(), figure));
}

// The radius field and the rise that follows from it.
void TSimplePosPropDlg::SetArchRadius(double radius)
{
    RadiusEdit->SetValue(radius);
    // The rise is computed from the radius the field now holds, so it matches what the field
    // shows.
    HXEdit->SetValue(ArcRise(RadiusEdit->Value(), WidthEdit->Value()));
}

// A new width drives the other sizes: for the arch the radius becomes half the width and the rise
// follows; for two leaves X and Y are split again, e.g. 1001 gives 500 and 501.
void TSimplePosPropDlg::WidthEditChange()
{
    if (Coupling)
        return;
    const TFlagScope coupling(Coupling);
    const int figure = Figure();
    if (figure == ArchFigure) {
        SetArchRadius(WidthEdit->Value() / 2);
    } else if (TwoLeaves(figure)) {
        const int width = WidthEdit->IntValue();
        HXEdit->SetValue(width / 2);
        // Holds for any positive width; at 0 the halves are equal and Y is left as it was.
        if (width / 2 < width)
            HYEdit->SetValue(width - width / 2);
    }
}

void TSimplePosPropDlg::HXEditChange()
{
    if (Coupling)
        return;
    const TFlagScope coupling(Coupling);
    const int figure = Figure();
    // For the arch, X is capped at half the width, and then the radius follows from X and the
    // width.
    if (figure == ArchFigure) {
        const double half = WidthEdit->Value() / 2;
        if (HXEdit->Value() > half)
            HXEdit->SetValue(half);
        RadiusEdit->SetValue(ArcRadius(HXEdit->Value(), WidthEdit->Value()));
    } else if (TwoLeaves(figure)) {
        const int width = WidthEdit->IntValue();
        // X below the width leaves the rest to Y, e.g. width 1000 and X 400 give Y 600; an X at or
        // above the width leaves Y unchanged.
        if (HXEdit->IntValue() < width)
            HYEdit->SetValue(width - HXEdit->IntValue());
    }
}

void TSimplePosPropDlg::HYEditChange()
{
    // Only two-leaf shapes link Y back to X, the mirror of HXEditChange.
    if (Coupling || !TwoLeaves(Figure()))
        return;
    const TFlagScope coupling(Coupling);
    const int width = WidthEdit->IntValue();
    if (HYEdit->IntValue() < width)
        HXEdit->SetValue(width - HYEdit->IntValue());
}

void TSimplePosPropDlg::RadiusEditChange()
{
    if (Coupling || Figure() != ArchFigure)
        return;
    const TFlagScope coupling(Coupling);
    HXEdit->SetValue(ArcRise(RadiusEdit->Value(), WidthEdit->Value()));
}

void TSimplePosPropDlg::RadiusEditExit() { RaiseRadius(); }

// Runs when editing of the radius finishes and again in Confirm before the sizes are read, so a
// radius that is too small and was typed last is still raised.
void TSimplePosPropDlg::RaiseRadius()
{
    if (Figure() != ArchFigure)
        return;
    const double half = WidthEdit->Value() / 2;
    // e.g. a width of 1200 and a typed radius of 500 make the radius 600, and the rise follows.
    if (RadiusEdit->Value() < half) {
        const TFlagScope coupling(Coupling);
        SetArchRadius(half);
    }
}

bool TSimplePosPropDlg::Confirm(TokfConstruction& construction)
{
    // Held in an optional so the backup can be made in its own try and still be used by the second
    // one.
    std::optional<TPositionBackup> backup;
    try {
        // If the backup cannot be made, Confirm ends before anything in the construction is
        // touched.
        backup.emplace(construction);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
    try {
        RaiseRadius();
        construction.PosNo = PosNoEdit->text();
        construction.Name = NameEdit->text();
        construction.Number = NumEdit->IntValue();
        const int figure = Figure();
        const int objectType = ObjTypeCombo->currentIndex();
        const TOutlineShape shape = ProposeShape(
            figure, objectType,
            {WidthEdit->Value(), HeightEdit->Value(), HXEdit->Value(), HYEdit->Value(), RadiusEdit->Value()});
        construction.Arrangement = ArrangementOfFigure(figure);
        construction.ObjectType = static_cast<std::uint8_t>(objectType);
        // The systems, colour and codes come from the order, not from the dialog.
        const TokfOrder& order = *construction.Order;
        construction.ProfSys = order.ProfSys;
        construction.FurnSys = order.FurnSys;
        construction.Color = order.FurnColor;
        construction.FalzType = order.FalzType;
        construction.StulpType = order.StulpType;
        construction.OpenType = order.OpenType;
        construction.BuildOutline(shape, order.DornType);
        // Reached only when every step above, BuildOutline included, has run without throwing.
        backup->Commit();
        return true;
    } catch (const std::exception& e) {
        // A failed restore is reported before the build error, so two message boxes can appear.
        if (const QString failed = backup->Restore(); !failed.isEmpty())
            ShowError(failed);
        ShowError(ErrorText(e));
        return false;
    }
}
