// The currency tab of the order header: the order's currency and its own rates on the shared
// editor's working copy, which replaces the order's rates only on OK; the VAT rate below them.
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ui/num_edit.h"
#include "windows/currency_rates_editor.h"
#include "windows/order_prop_dlg.h"

QWidget* TOrderPropDlg::CreateCurrencyTab()
{
    auto* page = new QWidget;
    RatesEditor = new TCurrencyRatesEditor;
    RatesEditor->setObjectName(QStringLiteral("CurrencyRates"));
    CurrencyCombo = RatesEditor->CurrencyCombo;
    ListView = RatesEditor->ListView;
    CurrencyBut = RatesEditor->CurrencyBut;
    NDSTaxEdit = new TNumEdit;
    NDSTaxEdit->setObjectName(QStringLiteral("NDSTaxEdit"));
    NDSTaxEdit->SetNumStyle(nsFloat);
    NDSTaxEdit->SetDigits(5);
    NDSTaxEdit->SetDecimals(2);
    NDSTaxEdit->setMaximumWidth(100);

    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Валюта"), CurrencyCombo);
    layout->addLayout(form);
    auto* ratesLabel = new QLabel(QStringLiteral("Курсы валют"));
    ratesLabel->setBuddy(ListView);
    layout->addWidget(ratesLabel);
    layout->addWidget(ListView, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(CurrencyBut);
    layout->addLayout(row);
    auto* vat = new QFormLayout;
    vat->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    vat->addRow(QStringLiteral("Ставка НДС, %"), NDSTaxEdit);
    PriceGroupLabel = new QLabel;
    PriceGroupLabel->setObjectName(QStringLiteral("PriceGroupLabel"));
    vat->addRow(QStringLiteral("Расчетная группа скидок"), PriceGroupLabel);
    layout->addLayout(vat);
    layout->addWidget(RatesEditor);
    RatesEditor->hide(); // its parts sit in this page's layout
    return page;
}

void TOrderPropDlg::CurrencyButClick()
{
    RatesEditor->CurrencyButClick();
}

void TOrderPropDlg::EditRate(int row)
{
    RatesEditor->EditRate(row);
}

const TokfCurrencyList& TOrderPropDlg::WorkingRates() const
{
    return RatesEditor->WorkingRates();
}
