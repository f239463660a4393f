// The order header dialog: its tabs, opening from the order, the checks of OK and applying.
#include "windows/order_prop_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "catalog/data_module.h"
#include "config/setup.h"
#include "engine/filter_text.h"
#include "engine/param_lookups.h"
#include "engine/ui/catalog_combo.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/ui/storable_text.h"
#include "foundation/ole_date.h"
#include "foundation/text_helpers.h"
#include "foundation/ui/num_edit.h"
#include "model/order.h"
#include "model/order_numbers.h"
#include "model/order_registry.h"
#include "model/stored_limits.h"
#include "windows/currency_rates_editor.h"

namespace {

// Only the keeper system and the handle may be emptied with the clear key.
TCatalogCombo* Lookup(const char* name, TTable TDM::*table, const char* key, const char* shown, bool clearable = false)
{
    // Without a current data module the combo stays unbound. The table is chosen by a member
    // pointer, so each combo names the TDM table, its key field and its shown field.
    auto* combo = new TCatalogCombo(name);
    if (TDM* dm = TDM::Current())
        combo->Bind(dm->*table, QString::fromLatin1(key), QString::fromLatin1(shown));
    combo->AllowClear = clearable;
    return combo;
}

// A maxLength of 0 or less leaves Qt's default length; every text field gets RefuseUnstorableText.
QLineEdit* TextEdit(const char* name, int maxLength = 0)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    RefuseUnstorableText(edit);
    return edit;
}

// A catalogue code as a whole number, as the filters compare it; the number parser's message
// when it is none.
int CodeNumber(const QString& code)
{
    bool ok = false;
    // The code is trimmed before parsing, so " 1205 " gives 1205, while "12a" throws a TError
    // carrying that message.
    const int value = code.trimmed().toInt(&ok);
    if (!ok)
        throw TError(QStringLiteral("'%1' не является целым числом").arg(code));
    return value;
}

// The remainder keeps the value's sign, as C++ does: 1205 gives 1200 and -150 gives -100.
int RoundDown100(int value) { return value - value % 100; }

} // namespace

TOrderPropDlg::TOrderPropDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrderPropDlg"));
    setWindowTitle(QStringLiteral("Заказ"));
    // The details tab must stay first: Open and the failed checks of CheckClose return to index 0
    // to show the number field.
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("PageControl"));
    Tabs->addTab(CreateDetailsTab(), QStringLiteral("Реквизиты"));
    Tabs->addTab(CreateTechTab(), QStringLiteral("Тех. данные"));
    Tabs->addTab(CreateCurrencyTab(), QStringLiteral("Валюта"));
    Tabs->addTab(CreateNotesTab(), QStringLiteral("Примечания"));

    OkBut = new QPushButton(QStringLiteral("OK"));
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setDefault(true);
    CancelBut = new QPushButton(QStringLiteral("Отмена"));
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    // OK goes through the accept override, so CheckClose can keep the dialog open.
    connect(OkBut, &QPushButton::clicked, this, &TOrderPropDlg::accept);
    connect(CancelBut, &QPushButton::clicked, this, &TOrderPropDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBut);
    buttons->addWidget(CancelBut);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

QWidget* TOrderPropDlg::CreateDetailsTab()
{
    auto* page = new QWidget;
    OrderNoEdit = TextEdit("OrderNoEdit", StoredLimits::MaxOrderNo);
    OrderNoEdit->setToolTip(
        QStringLiteral("Не более %1 символов. F4 — номер последнего заказа").arg(StoredLimits::MaxOrderNo));
    // The dialog filters the number field's keys to catch F4 and Alt+Down (see eventFilter).
    OrderNoEdit->installEventFilter(this);
    RegDateCheck = new QCheckBox;
    RegDateCheck->setObjectName(QStringLiteral("RegDateCheck"));
    RegDateEdit = new QDateEdit;
    RegDateEdit->setObjectName(QStringLiteral("RegDateEdit"));
    RegDateEdit->setCalendarPopup(true);
    RegDateEdit->setDisplayFormat(Formats().ShortDateFormat());
    // The date can be edited only while the check box is ticked.
    connect(RegDateCheck, &QCheckBox::toggled, RegDateEdit, &QWidget::setEnabled);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(OrderNoEdit, 1);
    auto* dateLabel = new QLabel(QStringLiteral("От"));
    dateLabel->setBuddy(RegDateEdit);
    numberRow->addWidget(dateLabel);
    numberRow->addWidget(RegDateCheck);
    numberRow->addWidget(RegDateEdit);

    AltOrderNoEdit = TextEdit("AltOrderNoEdit");
    CustomerEdit = TextEdit("CustomerEdit");
    ObjectNameEdit = TextEdit("ObjectNameEdit");
    AddressEdit = TextEdit("AddressEdit");
    PhonesEdit = TextEdit("PhonesEdit");
    RemEdit = TextEdit("RemEdit", 15);

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Заказ №"), numberRow);
    form->addRow(QStringLiteral("Служебный №"), AltOrderNoEdit);
    form->addRow(QStringLiteral("Заказчик"), CustomerEdit);
    form->addRow(QStringLiteral("Наименование объекта"), ObjectNameEdit);
    form->addRow(QStringLiteral("Адрес объекта"), AddressEdit);
    form->addRow(QStringLiteral("Контактный телефон"), PhonesEdit);
    form->addRow(QStringLiteral("Метка"), RemEdit);
    return page;
}

QWidget* TOrderPropDlg::CreateTechTab()
{
    auto* page = new QWidget;
    FurnSysEdit = Lookup("FurnSysEdit", &TDM::T_SysList, "ID", "Name");
    // The filter texts are lambdas, so they are built each time the combo asks, with the other
    // fields' values at that moment.
    FurnSysEdit->FilterText = [] { return QStringLiteral("Group=%1 and Use=%2").arg(1).arg(1); };
    MaterialEdit = Lookup("MaterialEdit", &TDM::T_Material, "ID", "Name");
    ProfSysEdit = Lookup("ProfSysEdit", &TDM::T_SysProf, "SchlSysID", "Name", true);
    // The profile-system list follows the chosen furniture system rounded down to its hundred:
    // code "1205" gives FurnSysID='1200'. With no system the filter is empty, and a code that is
    // not a whole number throws from CodeNumber inside the lambda.
    ProfSysEdit->FilterText = [this] {
        const QString system = FurnSysEdit->Code();
        return system.isEmpty() ? QString()
                                : QStringLiteral("FurnSysID='%1'").arg(RoundDown100(CodeNumber(system)));
    };
    FurnColorEdit = Lookup("FurnColorEdit", &TDM::T_SysColor, "ID", "ColorName");
    // The colour list is limited to the chosen system's code, quoted by FilterQuote.
    FurnColorEdit->FilterText = [this] { return QStringLiteral("SYSTEM=") + Engine::FilterQuote(FurnSysEdit->Code()); };
    FurnColorEdit->NameOf = [](const QString& key) { return Engine::ColorName(key); };
    InnerProfColorEdit = Lookup("InnerProfColorEdit", &TDM::T_Color, "Color", "Name");
    OuterProfColorEdit = Lookup("OuterProfColorEdit", &TDM::T_Color, "Color", "Name");
    HandleEdit = Lookup("HandleEdit", &TDM::T_FrnComp, "ID", "Name", true);
    // A handle qualifies when its CommonGrp is the system's common group, that group rounded down
    // to its hundred, or 0: group 1205 admits 1205, 1200 and 0.
    HandleEdit->FilterText = [this] {
        const int group = Engine::SystemCommonGroup(FurnSysEdit->Code(), false);
        return QStringLiteral("(Group=%1 or Group=%2 or Group=%3) and Use=%4 and (CommonGrp=%5 or CommonGrp=%6 or "
                              "CommonGrp=%7)")
            .arg(30)
            .arg(31)
            .arg(32)
            .arg(1)
            .arg(group)
            .arg(RoundDown100(group))
            .arg(0);
    };
    FalzCombo = Lookup("FalzCombo", &TDM::T_FalzList, "ID", "Name");
    DornCombo = Lookup("DornCombo", &TDM::T_DornList, "ID", "Name");
    StulpTypeCombo = Lookup("StulpTypeCombo", &TDM::T_StulpList, "ID", "Name");
    OpenTypeCombo = Lookup("OpenTypeCombo", &TDM::T_OpenList, "ID", "Name");

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Фурнитура"), FurnSysEdit);
    form->addRow(QStringLiteral("Материал"), MaterialEdit);
    form->addRow(QStringLiteral("Система отв. планок"), ProfSysEdit);
    form->addRow(QStringLiteral("Цвет декор. накладок"), FurnColorEdit);
    form->addRow(QStringLiteral("Цвет профиля (изнутри)"), InnerProfColorEdit);
    form->addRow(QStringLiteral("Цвет профиля (снаружи)"), OuterProfColorEdit);
    form->addRow(QStringLiteral("Ручка"), HandleEdit);
    form->addRow(QStringLiteral("Параметры фальца: "), FalzCombo);
    form->addRow(QStringLiteral("Дорнмасс: "), DornCombo);
    form->addRow(QStringLiteral("Тип штульпа: "), StulpTypeCombo);
    form->addRow(QStringLiteral("Тип створки: "), OpenTypeCombo);
    return page;
}

QWidget* TOrderPropDlg::CreateNotesTab()
{
    auto* page = new QWidget;
    Memo = new QPlainTextEdit;
    RefuseUnstorableText(Memo);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setTabChangesFocus(true);
    ClearBut = new QPushButton(QStringLiteral("Очистить"));
    ClearBut->setObjectName(QStringLiteral("ClearBut"));
    ClearBut->setAutoDefault(false);
    connect(ClearBut, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Memo);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ClearBut);
    layout->addLayout(row);
    return page;
}

bool TOrderPropDlg::Execute(TokfOrder& order, bool& priceSettingsChanged)
{
    // The flag is reset first, so a cancelled dialog reports no change.
    priceSettingsChanged = false;
    Open(order);
    if (exec() != QDialog::Accepted)
        return false;
    priceSettingsChanged = Apply(order);
    return true;
}

void TOrderPropDlg::Open(const TokfOrder& order)
{
    Tabs->setCurrentIndex(0);
    // A longer number of an older file is shown whole, not cut unseen; OK asks to shorten it.
    OrderNoEdit->setMaxLength(std::max<int>(StoredLimits::MaxOrderNo, order.No.size()));
    OrderNoEdit->setText(order.No);
    const QDate date = OleDateToDate(order.Date);
    // An order date that does not convert to a valid QDate shows today's date instead; DateChecked
    // decides whether the date counts.
    RegDateEdit->setDate(date.isValid() ? date : QDate::currentDate());
    RegDateCheck->setChecked(order.DateChecked);
    // The enabled state is set directly as well, because toggled is not emitted when the check
    // state does not change.
    RegDateEdit->setEnabled(order.DateChecked);
    AltOrderNoEdit->setText(order.AltNo);
    CustomerEdit->setText(order.Customer);
    ObjectNameEdit->setText(order.Object);
    AddressEdit->setText(order.Address);
    PhonesEdit->setText(order.Phone);
    RemEdit->setText(order.Remark);

    FurnSysEdit->SetCode(order.FurnSys);
    MaterialEdit->SetCode(order.Material);
    ProfSysEdit->SetCode(order.ProfSys);
    FurnColorEdit->SetCode(order.FurnColor);
    InnerProfColorEdit->SetCode(order.InnerProfColor);
    OuterProfColorEdit->SetCode(order.OuterProfColor);
    HandleEdit->SetCode(order.Handle);
    FalzCombo->SetCode(order.FalzType);
    DornCombo->SetCode(order.DornType);
    StulpTypeCombo->SetCode(order.StulpType);
    OpenTypeCombo->SetCode(order.OpenType);

    NDSTaxEdit->SetValue(order.NDSTax);
    RatesEditor->Open(order.Currencies, order.Currency);
    Memo->setPlainText(order.Notes.join(u'\n'));
    // The number as opened is remembered, so that CheckClose looks in the registry only when the
    // number has changed.
    OpenedNumber = order.No;
    OrderNoEdit->setFocus();
}

void TOrderPropDlg::accept()
{
    if (CheckClose())
        QDialog::accept();
}

bool TOrderPropDlg::CheckClose()
{
    if (OrderNoEdit->text().isEmpty()) {
        ShowWarning(QStringLiteral("Не указан номер заказа!"));
        Tabs->setCurrentIndex(0);
        OrderNoEdit->setFocus();
        return false;
    }
    // The order's own number, in whatever letter case, is its own row.
    const QString number = OrderNoEdit->text().trimmed();
    // The length is measured after trimming, so surrounding spaces do not count against the limit.
    if (number.size() > StoredLimits::MaxOrderNo) {
        ShowWarning(
            QStringLiteral("Номер заказа длиннее %1 символов!\r\nРеестр заказов хранит номера не длиннее %1 символов, "
                           "сократите номер.")
                .arg(StoredLimits::MaxOrderNo));
        Tabs->setCurrentIndex(0);
        OrderNoEdit->setFocus();
        return false;
    }
    // "a-12" and "A-12" compare equal here, so a change of letter case alone needs no registry
    // lookup.
    if (number.compare(OpenedNumber, Qt::CaseInsensitive) != 0) {
        std::optional<QDate> registered;
        try {
            // A failing lookup shows its error and keeps the dialog open instead of letting the
            // number through unchecked.
            registered = RegistrationDate(number);
        } catch (const std::exception& e) {
            ShowError(ErrorText(e));
            return false;
        }
        if (registered) {
            ShowWarning(QStringLiteral("Заказ с номером %1 был зарегистрирован %2!\r\nУкажите другой номер заказа.")
                            .arg(number, Formats().FormatDate(*registered)));
            Tabs->setCurrentIndex(0);
            OrderNoEdit->setFocus();
            return false;
        }
    }
    return true;
}

bool TOrderPropDlg::Apply(TokfOrder& order)
{
    // Every text is stored trimmed, so the number saved is the same one CheckClose checked.
    order.No = OrderNoEdit->text().trimmed();
    order.AltNo = AltOrderNoEdit->text().trimmed();
    order.Customer = CustomerEdit->text().trimmed();
    order.Object = ObjectNameEdit->text().trimmed();
    order.Address = AddressEdit->text().trimmed();
    order.Phone = PhonesEdit->text().trimmed();
    order.Remark = RemEdit->text().trimmed();
    order.Date = ToOleDate(RegDateEdit->date());
    order.DateChecked = RegDateCheck->isChecked();
    const QString notes = Memo->toPlainText();
    // Empty text gives an empty list rather than one empty line. A closing newline is dropped:
    // "a\nb\n" splits into a, b and an empty string, and the empty last one is removed.
    order.Notes = notes.isEmpty() ? QStringList() : notes.split(u'\n');
    if (notes.endsWith(u'\n'))
        order.Notes.removeLast();

    order.ProfSys = ProfSysEdit->Code();
    order.InnerProfColor = InnerProfColorEdit->Code();
    order.OuterProfColor = OuterProfColorEdit->Code();
    order.FurnSys = FurnSysEdit->Code();
    order.FurnColor = FurnColorEdit->Code();
    order.Handle = HandleEdit->Code();
    // These catalogue codes are held in the order as integers, unlike the string codes above.
    order.FalzType = StrToIntOrZero(FalzCombo->Code());
    order.DornType = StrToIntOrZero(DornCombo->Code());
    order.StulpType = StrToIntOrZero(StulpTypeCombo->Code());
    order.OpenType = StrToIntOrZero(OpenTypeCombo->Code());
    order.Material = StrToIntOrZero(MaterialEdit->Code());

    // The VAT rate as the field shows it, to its two decimals.
    NDSTaxEdit->Complete();
    const double vat = NDSTaxEdit->Value();
    // The rates are compared in hundredths: 20.004 against 20.00 gives 2000 and 2000, no change,
    // while 20.01 gives 2001 and counts as a change.
    bool priceSettingsChanged = qRound64(vat * 100) != qRound64(static_cast<double>(order.NDSTax) * 100);
    order.NDSTax = static_cast<float>(vat);
    // The rates are taken without affecting priceSettingsChanged; only the chosen currency counts
    // below.
    order.Currencies = RatesEditor->WorkingRates();
    const int currency = RatesEditor->ChosenCurrency();
    priceSettingsChanged = priceSettingsChanged || currency != order.Currency;
    order.Currency = currency;

    // Without a setup only the order is changed. The price group is copied from the order as it
    // is, since this dialog only shows it.
    if (HasSetup()) {
        TokfSetup& s = Setup();
        s.NDSTax = order.NDSTax;
        s.PriceGrpNo = order.PriceGroupNo;
        s.CurCurrency = order.Currency;
        s.DefProfSys = order.ProfSys;
        s.DefInnerProfColor = order.InnerProfColor;
        s.DefOuterProfColor = order.OuterProfColor;
        s.DefFurnSys = order.FurnSys;
        s.DefFurnColor = order.FurnColor;
        s.DefHandle = order.Handle;
        s.DefFalzType = order.FalzType;
        s.DefDornType = order.DornType;
        s.DefStulpFalzType = order.StulpType;
        s.DefFlugelType = order.OpenType;
        s.DefMaterial = order.Material;
    }
    return priceSettingsChanged;
}

void TOrderPropDlg::NextNoButClick()
{
    const std::optional<QString> last = ReadLastNumber();
    ShowInformation(QStringLiteral("Номер последнего заказа: ") + last.value_or(QStringLiteral("???")));
}

bool TOrderPropDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == OrderNoEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The key is consumed (true is returned), so F4 and Alt+Down never reach the number field
        // itself.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
            NextNoButClick();
            return true;
        }
    }
    // Enter on a rate row opens its editor; Enter that accepts an edit ends there. Neither
    // confirms the dialog.
    return QDialog::eventFilter(watched, event);
}
