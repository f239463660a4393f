/*
 * Edits the header of an order selection in a two-tab dialog: Execute loads the selection into the
 * widgets with Open, runs the dialog modally, and writes the fields back with Apply only after OK.
 * The overridden accept lets OK close the dialog only while CheckClose finds a non-blank number,
 * so Apply never stores an empty one. Apply also reports whether the VAT rate, price group,
 * rounding mode or currency changed, and Execute hands that back to the caller. Currency and rates
 * are handled by a TCurrencyRatesEditor whose combo, list and button are placed in this dialog's
 * own details page.
 */
#include "windows/selection_prop_dlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/setup.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/ui/num_edit.h"
#include "model/selection.h"
#include "windows/currency_rates_editor.h"

// OK is the default button, so Enter goes through the accept override and its number check; Cancel
// goes straight to reject.
TSelectionPropDlg::TSelectionPropDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectionPropDlg"));
    setWindowTitle(QStringLiteral("Выборка"));
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("PageControl"));
    Tabs->addTab(CreateDetailsTab(), QStringLiteral("Реквизиты"));
    Tabs->addTab(CreateNotesTab(), QStringLiteral("Примечания"));

    auto* buttons = new QDialogButtonBox;
    OkBut = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setDefault(true);
    CancelBut = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs, 1);
    layout->addWidget(buttons);
    resize(520, 560);
}

QWidget* TSelectionPropDlg::CreateDetailsTab()
{
    auto* page = new QWidget;
    SelectionNoEdit = new QLineEdit;
    SelectionNoEdit->setObjectName(QStringLiteral("SelectionNoEdit"));
    RegDateEdit = new QDateEdit;
    RegDateEdit->setObjectName(QStringLiteral("RegDateEdit"));
    RegDateEdit->setCalendarPopup(true);
    RegDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    NameEdit = new QLineEdit;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NDSTaxEdit = new TNumEdit;
    NDSTaxEdit->setObjectName(QStringLiteral("NDSTaxEdit"));
    // Shown with two decimals, the same precision at which Apply compares the rate.
    NDSTaxEdit->SetNumStyle(nsFloat);
    NDSTaxEdit->SetDigits(5);
    NDSTaxEdit->SetDecimals(2);
    NDSTaxEdit->setMaximumWidth(100);
    RoundModeCombo = new QComboBox;
    RoundModeCombo->setObjectName(QStringLiteral("RoundModeCombo"));
    RoundModeCombo->addItems({QStringLiteral("Нет"), QStringLiteral("До мин. торговой величины")});
    // The price group is not chosen for a selection in this edition; the list keeps its value.
    PriceGrpNoCombo = new QComboBox;
    PriceGrpNoCombo->setObjectName(QStringLiteral("PriceGrpNoCombo"));
    // Without a loaded setup the list stays empty, so its index stays -1 and Apply keeps the
    // selection's own price group.
    if (HasSetup())
        PriceGrpNoCombo->addItems(Setup().PriceGroupNames);
    // Hidden, but Open still sets its index and Apply still reads it.
    PriceGrpNoCombo->hide();
    Rates = new TCurrencyRatesEditor;
    Rates->setObjectName(QStringLiteral("CurrencyRates"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Выборка №"), SelectionNoEdit);
    auto* date = new QHBoxLayout;
    date->addWidget(RegDateEdit);
    date->addStretch();
    form->addRow(QStringLiteral("От"), date);
    form->addRow(QStringLiteral("Наименование"), NameEdit);
    auto* vat = new QHBoxLayout;
    vat->addWidget(NDSTaxEdit);
    vat->addStretch();
    form->addRow(QStringLiteral("Ставка НДС, %"), vat);
    form->addRow(QStringLiteral("Режим округления"), RoundModeCombo);
    auto* currency = new QHBoxLayout;
    currency->addWidget(Rates->CurrencyCombo);
    currency->addStretch();
    form->addRow(QStringLiteral("Валюта"), currency);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    auto* ratesLabel = new QLabel(QStringLiteral("Курсы валют"));
    ratesLabel->setBuddy(Rates->ListView);
    layout->addWidget(ratesLabel);
    layout->addWidget(Rates->ListView, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Rates->CurrencyBut);
    layout->addLayout(row);
    // Adding the editor to the layout parents it to the page along with its parts.
    layout->addWidget(Rates);
    Rates->hide(); // its parts sit in this page's layout
    // Focus moves through the fields in form order, down to the currency button.
    setTabOrder(SelectionNoEdit, RegDateEdit);
    setTabOrder(RegDateEdit, NameEdit);
    setTabOrder(NameEdit, NDSTaxEdit);
    setTabOrder(NDSTaxEdit, RoundModeCombo);
    setTabOrder(RoundModeCombo, Rates->CurrencyCombo);
    setTabOrder(Rates->CurrencyCombo, Rates->ListView);
    setTabOrder(Rates->ListView, Rates->CurrencyBut);
    return page;
}

QWidget* TSelectionPropDlg::CreateNotesTab()
{
    auto* page = new QWidget;
    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    ClearBut = new QPushButton(QStringLiteral("Очистить"));
    ClearBut->setObjectName(QStringLiteral("ClearBut"));
    // Without auto-default, focusing Clear does not take the default role from OK, so Enter still
    // confirms the dialog.
    ClearBut->setAutoDefault(false);
    connect(ClearBut, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Memo, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ClearBut);
    layout->addLayout(row);
    return page;
}

void TSelectionPropDlg::Open(const TokfOrderSelection& selection)
{
    SelectionNoEdit->setText(selection.No);
    RegDateEdit->setDate(OleDateToDate(selection.Date));
    NameEdit->setText(selection.Name);
    NDSTaxEdit->SetValue(selection.NDSTax);
    // Only mode 1 selects the second item; any other stored value, e.g. 2, shows as no rounding
    // and is saved back as 0 if left unchanged.
    RoundModeCombo->setCurrentIndex(selection.RoundMode == 1 ? 1 : 0);
    PriceGrpNoCombo->setCurrentIndex(selection.PriceGroupNo);
    Rates->Open(selection.Currencies, selection.Currency);
    // Note lines are joined with newlines here, and Apply splits them back.
    Memo->setPlainText(selection.Note.join(u'\n'));
    OpenedNumber = selection.No;
    // The dialog always reopens on the details tab with the number focused.
    Tabs->setCurrentIndex(0);
    SelectionNoEdit->setFocus();
}

bool TSelectionPropDlg::CheckClose()
{
    // A blank or whitespace-only number is refused; Apply stores the trimmed text.
    if (!SelectionNoEdit->text().trimmed().isEmpty())
        return true;
    ShowWarning(QStringLiteral("Не указан номер выборки!"));
    // Switching back to the details tab makes the focused number field visible when the check
    // fails on the notes tab.
    Tabs->setCurrentIndex(0);
    SelectionNoEdit->setFocus();
    return false;
}

void TSelectionPropDlg::accept()
{
    // OK and Enter close the dialog only when the number check passes.
    if (CheckClose())
        QDialog::accept();
}

bool TSelectionPropDlg::Apply(TokfOrderSelection& selection)
{
    selection.No = SelectionNoEdit->text().trimmed();
    selection.Name = NameEdit->text().trimmed();
    selection.Date = ToOleDate(RegDateEdit->date());
    const QString notes = Memo->toPlainText();
    // An empty memo gives no lines; otherwise there is one entry per line, e.g. "a\nb\n" splits
    // into a, b and an empty entry, and that trailing empty entry is dropped below.
    selection.Note = notes.isEmpty() ? QStringList() : notes.split(u'\n');
    if (notes.endsWith(u'\n'))
        selection.Note.removeLast();

    // The edit is completed before Value is read.
    NDSTaxEdit->Complete();
    const double vat = NDSTaxEdit->Value();
    // The rate counts as changed only when it differs in hundredths: 20.004 and 20.0 both round to
    // 2000, while 20.01 gives 2001.
    bool changed = qRound64(vat * 100) != qRound64(static_cast<double>(selection.NDSTax) * 100);
    selection.NDSTax = static_cast<float>(vat);
    // -1 means the hidden list is empty, so the stored group is kept.
    const int priceGroup = PriceGrpNoCombo->currentIndex() < 0 ? selection.PriceGroupNo : PriceGrpNoCombo->currentIndex();
    changed = changed || priceGroup != selection.PriceGroupNo;
    selection.PriceGroupNo = priceGroup;
    // qMax turns the -1 of a combo with no current item into mode 0.
    const auto roundMode = static_cast<std::uint8_t>(qMax(0, RoundModeCombo->currentIndex()));
    changed = changed || roundMode != selection.RoundMode;
    selection.RoundMode = roundMode;
    // The rates are always written, but only a change of the chosen currency counts as a price
    // change.
    selection.Currencies = Rates->WorkingRates();
    const int currency = Rates->ChosenCurrency();
    changed = changed || currency != selection.Currency;
    selection.Currency = currency;
    return changed;
}

bool TSelectionPropDlg::Execute(TokfOrderSelection& selection, bool& priceSettingsChanged)
{
    Open(selection);
    // Cleared first, so a cancelled dialog reports no change.
    priceSettingsChanged = false;
    if (exec() != QDialog::Accepted)
        return false;
    priceSettingsChanged = Apply(selection);
    return true;
}
