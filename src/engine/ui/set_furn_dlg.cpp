/*
 * Lets the user set a construction's fittings on three tabs: the main complect, the extra
 * complects and the specification. Open copies the sash complects into two per-sash stores and
 * into a scratch construction that the sketch draws. It fills the combos from the stored complect,
 * or from the construction and order defaults. On OK, the dialog either applies the stores and
 * combo values to the construction under a position backup that is restored on failure, or, with
 * no recalculation checked, writes only the position and count and recalculates the price. The
 * catalogue tables' filters are cleared however Execute ends.
 */
#include "engine/ui/set_furn_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "catalog/data_module.h"
#include "config/setup.h"
#include "engine/engine_hooks.h"
#include "engine/param_lookups.h"
#include "engine/ui/catalog_combo.h"
#include "engine/ui/property_inspector.h"
#include "engine/ui/sketch_box.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/num_edit.h"
#include "foundation/wait_guard.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/position_backup.h"

using namespace Engine;

TSetFurnDlg::TSetFurnDlg(QWidget* parent)
    : QDialog(parent), PC(new QTabWidget), OKBut(new QPushButton(QStringLiteral("OK"))),
      CancelBut(new QPushButton(QStringLiteral("Отмена")))
{
    setObjectName(QStringLiteral("SetFurnDlg"));
    setWindowTitle(QStringLiteral("Фурнитура"));
    PC->setObjectName(QStringLiteral("PC"));
    TS_1 = BuildMainPage();
    TS_2 = BuildExtraPage();
    TS_3 = BuildSpecPage();
    PC->addTab(TS_1, QStringLiteral("Основной комплект"));
    PC->addTab(TS_2, QStringLiteral("Доп. комплектация"));
    PC->addTab(TS_3, QStringLiteral("Спецификация"));
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already emits currentChanged.
    connect(PC, &QTabWidget::currentChanged, this, &TSetFurnDlg::PageChanged);

    DopCompExistsLab = new QLabel(QStringLiteral(">> Смотри также дополнительную комплектацию <<"));
    DopCompExistsLab->setObjectName(QStringLiteral("DopCompExistsLab"));
    DopCompExistsLab->setStyleSheet(QStringLiteral("QLabel { color: #b00020; font-weight: bold; }"));
    DopCompExistsLab->setVisible(false);
    OKBut->setObjectName(QStringLiteral("OKBut"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    connect(OKBut, &QPushButton::clicked, this, &TSetFurnDlg::accept);
    connect(CancelBut, &QPushButton::clicked, this, &TSetFurnDlg::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DopCompExistsLab);
    bottom->addStretch();
    bottom->addWidget(OKBut);
    bottom->addWidget(CancelBut);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PC);
    layout->addLayout(bottom);
    // Only a button inside the dialog stays its default once the focus has passed over it.
    OKBut->setDefault(true);
    resize(1160, 720);
}

TSetFurnDlg::~TSetFurnDlg() = default;

bool TSetFurnDlg::Execute(TokfConstruction* construction)
{
    if (!construction) {
        ShowError(QStringLiteral("Указатель на текущий объект = nil!"));
        return false;
    }
    try {
        Open(*construction);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        // Filters are cleared on this failure path as well as after exec.
        ClearFilters();
        return false;
    }
    const bool ok = exec() == QDialog::Accepted;
    ClearFilters();
    // The shown profile width and thickness become the setup defaults whether OK or Cancel closed
    // the dialog.
    if (HasSetup()) {
        Setup().DefProfWidth = ReadFloat(WidthEdit, ShownWidth);
        Setup().DefProfThickness = ReadFloat(ThicknessEdit, ShownThickness);
    }
    return ok;
}

void TSetFurnDlg::Open(TokfConstruction& construction)
{
    BindCombos();
    Construction = &construction;
    Order = construction.Order;
    Material = Order ? Order->Material : 0;
    PosNoEdit->setText(construction.PosNo);
    NumEdit->SetValue(construction.Number);
    // The sketch draws this copy rather than the construction itself.
    Scratch = std::make_unique<TokfConstruction>(Order);
    Scratch->Assign(construction);
    PaintBox->SetConstruction(Scratch.get());

    const int arrangement = construction.Arrangement;
    const bool twoSashes = HasTwoSashes(arrangement);
    LeftFlugelRadio->setText(QStringLiteral("Левая створка") +
                             (arrangement == arLeftMain ? QStringLiteral(" (Главная)") : QString()));
    RightFlugelRadio->setText(QStringLiteral("Правая створка") +
                              (arrangement == arRightMain ? QStringLiteral(" (Главная)") : QString()));
    // A single sash checks neither: exclusive buttons would refuse to be unchecked.
    for (QRadioButton* radio : {LeftFlugelRadio, RightFlugelRadio})
        radio->setAutoExclusive(false);
    LeftFlugelRadio->setChecked(arrangement == arLeftMain);
    RightFlugelRadio->setChecked(arrangement == arRightMain);
    for (QRadioButton* radio : {LeftFlugelRadio, RightFlugelRadio})
        radio->setAutoExclusive(true);
    // Only a right-main arrangement starts on the right sash (1); any other arrangement, including
    // a single sash, starts on the left (0).
    Current = arrangement == arRightMain ? 1 : 0;
    // The sash choice, stulp and latch apply only to a pair of sashes.
    for (QWidget* w : {static_cast<QWidget*>(LeftFlugelRadio), static_cast<QWidget*>(RightFlugelRadio),
                       static_cast<QWidget*>(StulpLab), static_cast<QWidget*>(StulpTypeCombo),
                       static_cast<QWidget*>(LatchLab), static_cast<QWidget*>(LatchCombo)})
        w->setEnabled(twoSashes);

    const TokfFlugel* sashes[2] = {&construction.Flugel1, &construction.Flugel2};
    for (int i = 0; i < 2; ++i) {
        TComplectChoice& store = Stores[i];
        // Each store starts empty; a sash without a complect keeps only its DornType.
        store = {};
        store.DornType = sashes[i]->DornType;
        if (const TokfFurnComp* c = sashes[i]->Complect.get()) {
            for (int slot = 0; slot < ComplectSlotCount; ++slot)
                *SlotCode(store, slot) = c->SlotComplect(slot);
            store.UserHeightSet = c->UserHeightSet;
            store.UserHandleHeight = c->UserHandleHeight;
            store.Properties = c->Properties;
            store.ExtraComplects = c->ExtraComplects;
        }
    }
    Groups = ComplectGroupsOf(construction.ObjectType);

    const TokfFurnComp* current = sashes[Current]->Complect.get();
    // A current-sash complect with a FurnSys counts as stored. The combos then show its values;
    // otherwise they show the construction's or the order's.
    const bool stored = current && !current->FurnSys.isEmpty();
    FurnSysCombo->SetCode(stored ? current->FurnSys : construction.FurnSys);
    // Read after FurnSysCombo is set, so the common group follows the system just shown.
    CommonGroup = SystemCommonGroup(FurnSysCombo->Code(), true);
    ProfSysCombo->SetCode(stored ? current->ProfSys : construction.ProfSys);
    ColorCombo->SetCode(stored ? current->Color : construction.Color);
    // FalzType, StulpType and OpenType come from the construction when a complect is stored or
    // there is no order; otherwise they come from the order.
    FalzCombo->SetCode(stored || !Order ? construction.FalzType : Order->FalzType);
    StulpTypeCombo->SetCode(stored || !Order ? construction.StulpType : Order->StulpType);
    OpenTypeCombo->SetCode(stored || !Order ? construction.OpenType : Order->OpenType);
    // A new complect takes the setup defaults, or 0 when there is no setup.
    ShownWidth.Value = stored ? construction.ProfWidth : (HasSetup() ? Setup().DefProfWidth : 0);
    ShownThickness.Value = stored ? construction.ProfThickness : (HasSetup() ? Setup().DefProfThickness : 0);
    WidthEdit->SetValue(ShownWidth.Value);
    ThicknessEdit->SetValue(ShownThickness.Value);
    // The texts are captured after the edits have formatted the values, so that ReadFloat can
    // compare against them.
    ShownWidth.Text = WidthEdit->text();
    ShownThickness.Text = ThicknessEdit->text();
    // A new complect on the current sash starts with the order's handle.
    if (!stored && Order)
        Stores[Current].HandleComplect = Order->Handle;

    const bool ownHeight = HasSetup() && Setup().UserDefineHeight;
    UserDefineHeightCheck->setEnabled(ownHeight);
    LoadPage(Current);
    {
        // Blocked so that switching back to the first tab does not run PageChanged on a page that
        // was just loaded.
        const QSignalBlocker quiet(PC);
        PC->setCurrentIndex(0);
    }
    // Every opening starts with recalculation enabled.
    NoRecalcCheck->setChecked(false);
    RefreshSketch();
}

void TSetFurnDlg::ClearFilters()
{
    // Without a current data module, nothing is cleared.
    if (TDM* dm = TDM::Current())
        for (TTable* table : {&dm->T_SysList, &dm->T_SysProp, &dm->T_FrnComp}) {
            try {
                table->SetFiltered(false);
                table->SetFilter(QString());
            } catch (const std::exception&) {
                // A table in edit keeps its filter; nothing here edits these tables.
            }
        }
}

// Example: a stored 12.345 shown as "12.35" comes back as 12.345 while the text is untouched; once
// the text differs, the edit's own value is returned.
float TSetFurnDlg::ReadFloat(const TNumEdit* edit, const TShownValue& shown) const
{
    // A value with more decimals than the field shows comes back unchanged unless it was edited.
    return edit->text() == shown.Text ? shown.Value : static_cast<float>(edit->Value());
}

const TComplectChoice& TSetFurnDlg::Store(int sash)
{
    // The page on screen holds the current sash's edits, so it is saved into that sash's store
    // first.
    if (sash == Current)
        SavePage();
    // Any sash other than 1 reads the first store.
    return Stores[sash == 1 ? 1 : 0];
}

bool TSetFurnDlg::ApplyFittings()
{
    // The page's edits reach the store before the checks below read it.
    SavePage();
    const bool single = !HasTwoSashes(Construction->Arrangement);
    if (single && Stores[0].MainComplect.isEmpty()) {
        ShowError(QStringLiteral("Не указан комплект фурнитуры!"));
        return false;
    }
    if (!single && Stores[0].MainComplect.isEmpty()) {
        ShowError(QStringLiteral("Не указан левый комплект фурнитуры!"));
        return false;
    }
    if (!single && Stores[1].MainComplect.isEmpty()) {
        ShowError(QStringLiteral("Не указан правый комплект фурнитуры!"));
        return false;
    }
    // The backup is built in its own try, so a failing backup stops before anything changes. It is
    // kept in an optional so the later catch can still restore it.
    std::optional<TPositionBackup> backup;
    try {
        backup.emplace(*Construction);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
    try {
        TWaitGuard wait;
        Construction->PosNo = PosNoEdit->text();
        Construction->Number = NumEdit->IntValue();
        TFittingsChoice choice;
        choice.FurnSys = FurnSysCombo->Code();
        choice.ProfSys = ProfSysCombo->Code();
        choice.Color = ColorCombo->Code();
        choice.FalzType = FalzCombo->IntCode();
        choice.StulpType = StulpTypeCombo->IntCode();
        choice.OpenType = OpenTypeCombo->IntCode();
        choice.ProfWidth = ReadFloat(WidthEdit, ShownWidth);
        choice.ProfThickness = ReadFloat(ThicknessEdit, ShownThickness);
        // Both stores are passed whatever the arrangement.
        choice.First = Stores[0];
        choice.Second = Stores[1];
        Construction->SetFittings(choice);
        // Committed only after SetFittings succeeds; any throw before this point leads to Restore.
        backup->Commit();
        return true;
    } catch (const std::exception& e) {
        // A failed restore is reported first, followed by the error that caused it.
        if (const QString failed = backup->Restore(); !failed.isEmpty())
            ShowError(failed);
        ShowError(ErrorText(e));
        return false;
    }
}

void TSetFurnDlg::accept()
{
    // When unchecked, everything is applied, and the dialog closes only on success; a failed check
    // or apply leaves it open.
    if (!NoRecalcCheck->isChecked()) {
        if (ApplyFittings())
            QDialog::accept();
        return;
    }
    // The lines corrected by hand stay; the number and count typed since are kept with them.
    try {
        TPositionBackup backup(*Construction);
        Construction->PosNo = PosNoEdit->text();
        Construction->Number = NumEdit->IntValue();
        // No fittings are applied on this path; only the price is recalculated.
        Construction->RecalcPrice();
        backup.Commit();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        // On failure the dialog stays open after the message.
        return;
    }
    QDialog::accept();
}

bool TSetFurnDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys are handled; Shift+Delete and the like reach the list unchanged.
        if (watched == ComplectListView && key->modifiers() == Qt::NoModifier) {
            // Insert follows the Add button's enabled state, while Delete calls its handler
            // whatever the buttons show.
            if (key->key() == Qt::Key_Insert && AddComplectBut->isEnabled()) {
                AddComplectButClick();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                DeleteComplectButClick();
                return true;
            }
        }
        if (watched == ItemListView && key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_Insert && AddArticleBut->isEnabled()) {
                AddArticleButClick();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                DeleteArticleButClick();
                return true;
            }
        }
    }
    // Every other key and event goes on to QDialog.
    return QDialog::eventFilter(watched, event);
}
