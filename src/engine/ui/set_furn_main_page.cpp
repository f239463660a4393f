// The first page of the fittings dialog: the systems and codes of the position, the complects of
// the sash shown, its handle height and property choices, and the live sketch.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalog/data_module.h"
#include "engine/calculate_complect.h"
#include "engine/engine_hooks.h"
#include "engine/model_adapter.h"
#include "engine/param_lookups.h"
#include "engine/property_choices.h"
#include "engine/ui/catalog_combo.h"
#include "engine/ui/property_inspector.h"
#include "engine/ui/set_furn_dlg.h"
#include "engine/ui/sketch_box.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/num_edit.h"
#include "model/construction.h"
#include "model/position_backup.h"

using namespace Engine;

namespace {

// A caption whose mnemonic moves the focus to the given widget.
QLabel* Caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// A number field with the given style, digit count and decimals (none by default), narrowed to 90
// pixels.
TNumEdit* NumberEdit(const char* name, TNumStyle style, int digits, int decimals = 0)
{
    auto* edit = new TNumEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetNumStyle(style);
    edit->SetDigits(digits);
    edit->SetDecimals(decimals);
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

// Maps a slot to its field in a choice; slot 5 (the drive combo) is the closer, and any slot not
// listed, out-of-range values included, falls through to the shoot bolts.
QString* TSetFurnDlg::SlotCode(TComplectChoice& choice, int slot)
{
    switch (slot) {
    case csMain: return &choice.MainComplect;
    case csHandle: return &choice.HandleComplect;
    case csHinge: return &choice.HingeComplect;
    case csLock: return &choice.LockComplect;
    case csCylinder: return &choice.CylinderComplect;
    case csCloser: return &choice.CloserComplect;
    default: return &choice.LatchComplect;
    }
}

// The array's order is the slot order that SlotCode, the stores and the list filters use, so
// reordering it would mix up slots; outside the range it returns nullptr.
TCatalogCombo* TSetFurnDlg::SlotCombo(int slot) const
{
    TCatalogCombo* const combos[ComplectSlotCount] = {ComplectCombo, HandleCombo,   HingeCombo, LockCombo,
                                                      CylinderCombo, DriveCombo, LatchCombo};
    return slot >= 0 && slot < ComplectSlotCount ? combos[slot] : nullptr;
}

// Lays the page out in three columns: position and systems on the left (stretch 2), the sash group
// in the middle (3), and the falz size with the sketch on the right (2).
QWidget* TSetFurnDlg::BuildMainPage()
{
    PosNoEdit = new QLineEdit;
    PosNoEdit->setObjectName(QStringLiteral("PosNoEdit"));
    NumEdit = NumberEdit("NumEdit", nsInteger, 5);
    FurnSysCombo = new TCatalogCombo("FurnSysCombo");
    ProfSysCombo = new TCatalogCombo("ProfSysCombo");
    ColorCombo = new TCatalogCombo("ColorCombo");
    FalzCombo = new TCatalogCombo("FalzCombo");
    DornCombo = new TCatalogCombo("DornCombo");
    StulpTypeCombo = new TCatalogCombo("StulpTypeCombo");
    OpenTypeCombo = new TCatalogCombo("OpenTypeCombo");
    WidthEdit = NumberEdit("WidthEdit", nsFloat, 4, 1);
    ThicknessEdit = NumberEdit("ThicknessEdit", nsFloat, 4, 1);
    LeftFlugelRadio = new QRadioButton(QStringLiteral("Левая створка"));
    LeftFlugelRadio->setObjectName(QStringLiteral("LeftFlugelRadio"));
    RightFlugelRadio = new QRadioButton(QStringLiteral("Правая створка"));
    RightFlugelRadio->setObjectName(QStringLiteral("RightFlugelRadio"));
    ComplectCombo = new TCatalogCombo("ComplectCombo");
    HandleCombo = new TCatalogCombo("HandleCombo");
    HingeCombo = new TCatalogCombo("HingeCombo");
    LockCombo = new TCatalogCombo("LockCombo");
    CylinderCombo = new TCatalogCombo("CylinderCombo");
    DriveCombo = new TCatalogCombo("DriveCombo");
    LatchCombo = new TCatalogCombo("LatchCombo");
    UserDefineHeightCheck = new QCheckBox(QStringLiteral("Определить свою высоту ручки"));
    UserDefineHeightCheck->setObjectName(QStringLiteral("UserDefineHeightCheck"));
    UserDefineHeightEdit = NumberEdit("UserDefineHeightEdit", nsInteger, 5);
    FalzSizeLab = new QLabel;
    FalzSizeLab->setObjectName(QStringLiteral("FalzSizeLab"));
    PaintBox = new TSketchBox;
    DI = new TPropertyInspector;

    auto* position = new QGroupBox(QStringLiteral("Позиция"));
    auto* positionForm = new QFormLayout(position);
    positionForm->addRow(Caption(QStringLiteral("Позиция &№"), PosNoEdit), PosNoEdit);
    positionForm->addRow(Caption(QStringLiteral("Кол-во, &комп."), NumEdit), NumEdit);

    auto* systems = new QGroupBox(QStringLiteral("Система"));
    auto* systemsForm = new QFormLayout(systems);
    // This caption and the shoot bolt one are kept as members, unlike the other captions.
    StulpLab = Caption(QStringLiteral("Ш&тульп"), StulpTypeCombo);
    systemsForm->addRow(Caption(QStringLiteral("&Фурнитура"), FurnSysCombo), FurnSysCombo);
    systemsForm->addRow(Caption(QStringLiteral("&Планки"), ProfSysCombo), ProfSysCombo);
    systemsForm->addRow(Caption(QStringLiteral("Ц&вет декора"), ColorCombo), ColorCombo);
    systemsForm->addRow(Caption(QStringLiteral("Фа&льц"), FalzCombo), FalzCombo);
    systemsForm->addRow(StulpLab, StulpTypeCombo);
    systemsForm->addRow(Caption(QStringLiteral("&Открывание"), OpenTypeCombo), OpenTypeCombo);
    systemsForm->addRow(Caption(QStringLiteral("&Ширина профиля, мм"), WidthEdit), WidthEdit);
    systemsForm->addRow(Caption(QStringLiteral("Т&олщина профиля, мм"), ThicknessEdit), ThicknessEdit);

    auto* left = new QVBoxLayout;
    left->addWidget(position);
    left->addWidget(systems);
    left->addStretch();

    auto* sash = new QGroupBox(QStringLiteral("Створка"));
    auto* sashLayout = new QVBoxLayout(sash);
    auto* radios = new QHBoxLayout;
    radios->addWidget(LeftFlugelRadio);
    radios->addWidget(RightFlugelRadio);
    radios->addStretch();
    sashLayout->addLayout(radios);
    auto* sashForm = new QFormLayout;
    LatchLab = Caption(QStringLiteral("Шпин&галеты"), LatchCombo);
    sashForm->addRow(Caption(QStringLiteral("Ко&мплект"), ComplectCombo), ComplectCombo);
    sashForm->addRow(Caption(QStringLiteral("&Ручка"), HandleCombo), HandleCombo);
    sashForm->addRow(Caption(QStringLiteral("П&етли"), HingeCombo), HingeCombo);
    sashForm->addRow(Caption(QStringLiteral("&Замок"), LockCombo), LockCombo);
    sashForm->addRow(Caption(QStringLiteral("&Цилиндр"), CylinderCombo), CylinderCombo);
    sashForm->addRow(Caption(QStringLiteral("&Доводчик"), DriveCombo), DriveCombo);
    sashForm->addRow(LatchLab, LatchCombo);
    sashForm->addRow(Caption(QStringLiteral("Дор&нмасс"), DornCombo), DornCombo);
    sashLayout->addLayout(sashForm);
    auto* height = new QHBoxLayout;
    height->addWidget(UserDefineHeightCheck);
    height->addWidget(UserDefineHeightEdit);
    height->addWidget(new QLabel(QStringLiteral("мм")));
    height->addStretch();
    sashLayout->addLayout(height);
    auto* properties = new QLabel(QStringLiteral("Сво&йства"));
    properties->setBuddy(DI);
    sashLayout->addWidget(properties);
    sashLayout->addWidget(DI, 1);

    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("Створка по фальцу, мм:")));
    size->addWidget(FalzSizeLab);
    size->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(size);
    right->addWidget(PaintBox, 1);

    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 2);
    layout->addWidget(sash, 3);
    layout->addLayout(right, 2);

    // Each widget is chained to the one before it, so Tab walks this array from start to end.
    QWidget* order[] = {PosNoEdit,      NumEdit,       FurnSysCombo,     ProfSysCombo, ColorCombo,    FalzCombo,
                        StulpTypeCombo, OpenTypeCombo, WidthEdit,        ThicknessEdit, LeftFlugelRadio,
                        RightFlugelRadio, ComplectCombo, HandleCombo,    HingeCombo,    LockCombo,
                        CylinderCombo,  DriveCombo,    LatchCombo,       DornCombo,    UserDefineHeightCheck,
                        UserDefineHeightEdit, DI};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(FurnSysCombo, &TCatalogCombo::CodeChanged, this, &TSetFurnDlg::FurnSysChanged);
    for (int slot = 0; slot < ComplectSlotCount; ++slot) {
        // The lambda captures slot by value, so each combo reports its own slot.
        connect(SlotCombo(slot), &TCatalogCombo::CodeChanged, this, [this, slot] { ComplectChanged(slot); });
        // When a list closes up, a main complect rebuilds the property rows of all slots (-1), and
        // every slot redraws the sketch.
        connect(SlotCombo(slot), &TCatalogCombo::ClosedUp, this, [this, slot] {
            if (slot == csMain)
                RebuildProperties(-1);
            RefreshSketch();
        });
    }
    // The radios do not switch the page themselves; SwitchSash saves the shown sash before loading
    // the other.
    connect(LeftFlugelRadio, &QRadioButton::clicked, this, [this] { SwitchSash(0); });
    connect(RightFlugelRadio, &QRadioButton::clicked, this, [this] { SwitchSash(1); });
    connect(UserDefineHeightCheck, &QCheckBox::clicked, this, &TSetFurnDlg::UserDefineHeightClicked);
    connect(UserDefineHeightEdit, &QLineEdit::editingFinished, this, &TSetFurnDlg::RefreshSketch);
    return page;
}

// Each filter is a callback that is evaluated when the list needs it, so the profile and colour
// lists follow whatever furniture system is chosen at that moment.
void TSetFurnDlg::BindCombos()
{
    TDM& dm = EngineCatalog();
    const QString id = QStringLiteral("ID");
    const QString name = QStringLiteral("Name");
    FurnSysCombo->Bind(dm.T_SysList, id, name);
    FurnSysCombo->FilterText = [] { return FurnSysListFilter(); };
    ProfSysCombo->Bind(dm.T_SysProf, QStringLiteral("SchlSysID"), name);
    ProfSysCombo->FilterText = [this] { return KeeperSystemFilter(FurnSysCombo->Code()); };
    ProfSysCombo->NameOf = [](const QString& code) { return KeeperSystemName(code); };
    ColorCombo->Bind(dm.T_SysColor, id, QStringLiteral("ColorName"));
    ColorCombo->FilterText = [this] { return DecorColorFilter(FurnSysCombo->Code()); };
    ColorCombo->NameOf = [](const QString& code) { return ColorName(code); };
    FalzCombo->Bind(dm.T_FalzList, id, name);
    DornCombo->Bind(dm.T_DornList, id, name);
    StulpTypeCombo->Bind(dm.T_StulpList, id, name);
    OpenTypeCombo->Bind(dm.T_OpenList, id, name);
    for (int slot = 0; slot < ComplectSlotCount; ++slot) {
        TCatalogCombo* combo = SlotCombo(slot);
        combo->Bind(dm.T_FrnComp, id, name);
        // Each complect slot gets the same table but its own filter, built from the slot and the
        // dialog's current context.
        combo->FilterText = [this, slot] { return ComplectListFilter(slot, ListContext(slot)); };
    }
    // The main complect must also fit the shown sash of the scratch copy, so Scratch has to exist
    // whenever the combo asks.
    ComplectCombo->Accepts = [this](const QString& code) {
        TFlugelSash sash(Current == 1 ? Scratch->Flugel2 : Scratch->Flugel1);
        return ComplectFitsSash(sash, code);
    };
}

// Gathers what a slot's list is filtered by; without a construction the arrangement counts as
// single.
TComplectListContext TSetFurnDlg::ListContext(int slot) const
{
    TComplectListContext context;
    context.CommonGroup = CommonGroup;
    context.Material = Material;
    context.Groups = Groups;
    const int arrangement = Construction ? Construction->Arrangement : static_cast<int>(arSingle);
    // The shown sash is the main one when the left sash is shown with arLeftMain, or the right one
    // with arRightMain.
    context.SubGroups = MainSubGroups(arrangement, (arrangement == arLeftMain && Current == 0) ||
                                                       (arrangement == arRightMain && Current == 1));
    // Only the lock list depends on the handle group, which is why a handle change clears the
    // lock.
    if (slot == csLock)
        context.HandleGroup = ComplectGroup(HandleCombo->Code());
    return context;
}

// Fills the page from a sash's store without changing Current; the caller sets Current first.
void TSetFurnDlg::LoadPage(int sash)
{
    TComplectChoice& store = Stores[sash];
    for (int slot = 0; slot < ComplectSlotCount; ++slot)
        SlotCombo(slot)->SetCode(*SlotCode(store, slot));
    // The stored own-height flag is only restored while the check box is enabled.
    UserDefineHeightCheck->setChecked(store.UserHeightSet && UserDefineHeightCheck->isEnabled());
    UserDefineHeightEdit->SetValue(store.UserHandleHeight);
    UpdateHeightEdit();
    DornCombo->SetCode(store.DornType);
    TSlotKeys keys{};
    // The property keys are read from the combos just set, so the rows match the loaded complects
    // before the stored choices are put back into them.
    for (int slot = 0; slot < ComplectSlotCount; ++slot)
        keys[static_cast<size_t>(slot)] = ComplectPropKey(SlotCombo(slot)->Code());
    QList<TPropertyRow> rows = PropertyRows(keys);
    ApplyPropertyChoices(rows, store.Properties);
    DI->SetRows(rows);
    ShowExtraComplects(store.ExtraComplects);
    ShowSashSize();
}

// Writes into the store of Current, so it has to run before Current changes, as SwitchSash does.
void TSetFurnDlg::SavePage()
{
    TComplectChoice& store = Stores[Current];
    for (int slot = 0; slot < ComplectSlotCount; ++slot)
        *SlotCode(store, slot) = SlotCombo(slot)->Code();
    store.UserHeightSet = UserDefineHeightCheck->isChecked();
    store.UserHandleHeight = UserDefineHeightEdit->IntValue();
    store.DornType = DornCombo->IntCode();
    store.Properties = CollectPropertyChoices(DI->Rows());
    store.ExtraComplects = ExtraComplects();
}

void TSetFurnDlg::SwitchSash(int sash)
{
    // Both radios are set even for the same sash, keeping exactly one checked; only a real change
    // saves and loads.
    LeftFlugelRadio->setChecked(sash == 0);
    RightFlugelRadio->setChecked(sash == 1);
    if (sash == Current)
        return;
    SavePage();
    Current = sash;
    LoadPage(sash);
}

// Reads the size from the construction itself rather than the scratch copy; without a construction
// the default size is shown.
void TSetFurnDlg::ShowSashSize()
{
    TFalzSize size;
    if (Construction)
        size = (Current == 1 ? Construction->Flugel2 : Construction->Flugel1).FalzSize();
    FalzSizeLab->setText(QStringLiteral("%1 x %2").arg(size.Width).arg(size.Height));
}

// A failing lookup resets the common group to 0 and shows the error instead of passing the
// exception on.
void TSetFurnDlg::FurnSysChanged()
{
    try {
        CommonGroup = SystemCommonGroup(FurnSysCombo->Code(), false);
    } catch (const std::exception& e) {
        CommonGroup = 0;
        ShowError(ErrorText(e));
    }
    // The profile system is cleared because its list is filtered by the furniture system.
    ProfSysCombo->SetCode(QString());
}

void TSetFurnDlg::ComplectChanged(int slot)
{
    RebuildProperties(slot);
    if (slot == csHandle) {
        // The lock list depends on the handle group, so the lock is cleared and its property rows
        // rebuilt.
        LockCombo->SetCode(QString());
        RebuildProperties(csLock);
    }
    RefreshSketch();
}

void TSetFurnDlg::RebuildProperties(int slot)
{
    // The choices are collected from every row before the rebuild, so values of untouched slots
    // survive wherever the new rows still offer them.
    const QStringList kept = CollectPropertyChoices(DI->Rows());
    TSlotKeys keys{};
    for (int s = 0; s < ComplectSlotCount; ++s)
        if (slot < 0 || s == slot)
            keys[static_cast<size_t>(s)] = ComplectPropKey(SlotCombo(s)->Code());
    QList<TPropertyRow> rows = PropertyRows(keys);
    ApplyPropertyChoices(rows, kept);
    DI->SetRows(rows, slot);
}

// Checking proposes half the shown sash's falz height (falz height 1400 gives 700); unchecking, or
// having no construction, gives 0.
void TSetFurnDlg::UserDefineHeightClicked(bool checked)
{
    int height = 0;
    if (checked && Construction)
        height = (Current == 1 ? Construction->Flugel2 : Construction->Flugel1).FalzSize().Height / 2;
    UserDefineHeightEdit->SetValue(height);
    UpdateHeightEdit();
    RefreshSketch();
}

void TSetFurnDlg::UpdateHeightEdit() { UserDefineHeightEdit->setEnabled(UserDefineHeightCheck->isChecked()); }

// Puts both sashes' choices onto the scratch copy without a calculation, then repaints the sketch.
void TSetFurnDlg::RefreshSketch()
{
    if (!Scratch)
        return;
    try {
        TPositionBackup backup(*Scratch);
        // Saving first puts the shown sash's latest edits into its store before both stores are
        // handed over.
        SavePage();
        Scratch->SetFittingsNoRecalc(Stores[0], Stores[1]);
        // Commit is reached only when the handover succeeds; an exception skips it and shows the
        // error, and the sketch still repaints.
        backup.Commit();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    PaintBox->update();
}
