// The currency tab of the order header: the order's currency and its own rates, edited in place
// on a working copy that replaces the order's rates only on OK.
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/article_lookups.h"
#include "foundation/formats.h"
#include "foundation/ui/num_edit.h"
#include "model/pricing.h"
#include "windows/order_prop_dlg.h"

namespace {

// The rate editor over a rate cell: 8 digits with 4 decimals; Enter and leaving the cell keep
// the value, Escape discards it.
class TRateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new TNumEdit(parent);
        edit->setObjectName(QStringLiteral("RateEdit"));
        edit->SetNumStyle(nsFloat);
        edit->SetDigits(8);
        edit->SetDecimals(4);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<TNumEdit*>(editor);
        edit->setText(index.data().toString());
        edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = static_cast<TNumEdit*>(editor);
        edit->Complete();
        model->setData(index, edit->text());
    }
};

QString RateText(double rate) { return Formats().FormatFloat(rate, 4); }

QString ShortName(int currency)
{
    try {
        const QString name = Engine::CurrencyName(currency);
        return name.isEmpty() ? QString::number(currency) : name;
    } catch (const std::exception&) {
        return QString::number(currency);
    }
}

} // namespace

QWidget* TOrderPropDlg::CreateCurrencyTab()
{
    auto* page = new QWidget;
    CurrencyCombo = new QComboBox;
    CurrencyCombo->setObjectName(QStringLiteral("CurrencyCombo"));
    ListView = new QTreeWidget;
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setColumnCount(2);
    ListView->setHeaderLabels({QStringLiteral("Валюта"), QStringLiteral("Курс")});
    ListView->setRootIsDecorated(false);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* delegate = new TRateDelegate(ListView);
    ListView->setItemDelegateForColumn(1, delegate);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { RateEditing = false; });
    ListView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ListView->header()->setStretchLastSection(false);
    ListView->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    ListView->installEventFilter(this);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditRate(ListView->indexOfTopLevelItem(item)); });
    connect(ListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!Filling && column == 1)
            RateEdited(ListView->indexOfTopLevelItem(item), item->text(1));
    });
    CurrencyBut = new QPushButton(QStringLiteral("Установить текущий курс"));
    CurrencyBut->setObjectName(QStringLiteral("CurrencyBut"));
    CurrencyBut->setAutoDefault(false);
    connect(CurrencyBut, &QPushButton::clicked, this, &TOrderPropDlg::CurrencyButClick);
    NDSTaxEdit = new TNumEdit;
    NDSTaxEdit->setObjectName(QStringLiteral("NDSTaxEdit"));
    NDSTaxEdit->SetNumStyle(nsFloat);
    NDSTaxEdit->SetDigits(5);
    NDSTaxEdit->SetDecimals(2);
    NDSTaxEdit->setMaximumWidth(100);
    CurrencyCombo->setMinimumWidth(120);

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
    layout->addLayout(vat);
    return page;
}

void TOrderPropDlg::FillRates(int selectedCurrency)
{
    Filling = true;
    CurrencyCombo->clear();
    ListView->clear();
    for (const TokfCurrencyItem& entry : Rates) {
        const QString name = ShortName(entry.ID);
        CurrencyCombo->addItem(name, entry.ID);
        auto* row = new QTreeWidgetItem({name, RateText(entry.Rate)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ListView->addTopLevelItem(row);
    }
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        ListView->topLevelItem(i)->setFlags(ListView->topLevelItem(i)->flags() | Qt::ItemIsEditable);
    CurrencyCombo->setCurrentIndex(CurrencyCombo->findData(selectedCurrency));
    if (ListView->topLevelItemCount() > 0)
        ListView->setCurrentItem(ListView->topLevelItem(0));
    Filling = false;
}

void TOrderPropDlg::EditRate(int row)
{
    if (QTreeWidgetItem* item = ListView->topLevelItem(row)) {
        ListView->setCurrentItem(item, 1);
        RateEditing = true;
        ListView->editItem(item, 1);
    }
}

void TOrderPropDlg::RateEdited(int row, const QString& text)
{
    if (row < 0 || row >= Rates.Count())
        return;
    bool ok = false;
    const double value = Formats().ParseFloat(text, &ok);
    if (ok)
        Rates.Item(row).Rate = static_cast<float>(value);
    Filling = true;
    ListView->topLevelItem(row)->setText(1, RateText(Rates.Item(row).Rate));
    Filling = false;
}

void TOrderPropDlg::CurrencyButClick()
{
    TakeSnapshot(Rates);
    FillRates(OpenedCurrency);
}

int TOrderPropDlg::ChosenCurrency() const
{
    return CurrencyCombo->currentIndex() < 0 ? OpenedCurrency : CurrencyCombo->currentData().toInt();
}
