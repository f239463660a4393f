/*
 * Edits a copy of a currency rate list in a two-column tree beside a combo of the same currencies.
 * Open copies the rates and fills both views. A double click or Enter opens a delegate editor on
 * the rate column. The committed text comes back through itemChanged to RateEdited, which stores
 * the parsed value and rewrites the cell with four decimals. Filling keeps programmatic text
 * changes from counting as edits, and RateEditing keeps Enter from opening a second editor.
 */
#include "windows/currency_rates_editor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "engine/article_lookups.h"
#include "foundation/formats.h"
#include "foundation/ui/num_edit.h"
#include "model/pricing.h"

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
        // Setting the text raises itemChanged, which passes it to RateEdited for parsing.
        model->setData(index, edit->text());
    }
};

// Four decimals, the same number the rate editor accepts.
QString RateText(double rate) { return Formats().FormatFloat(rate, 4); }

QString ShortName(int currency)
{
    // A failing or empty name lookup falls back to the number itself: currency 5 is shown as "5".
    try {
        const QString name = Engine::CurrencyName(currency);
        return name.isEmpty() ? QString::number(currency) : name;
    } catch (const std::exception&) {
        return QString::number(currency);
    }
}

} // namespace

TCurrencyRatesEditor::TCurrencyRatesEditor(QWidget* parent) : QWidget(parent)
{
    CurrencyCombo = new QComboBox(this);
    CurrencyCombo->setObjectName(QStringLiteral("CurrencyCombo"));
    CurrencyCombo->setMinimumWidth(120);
    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setColumnCount(2);
    ListView->setHeaderLabels({QStringLiteral("Валюта"), QStringLiteral("Курс")});
    ListView->setRootIsDecorated(false);
    // With no edit triggers, a cell opens for editing only through EditRate.
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* delegate = new TRateDelegate(ListView);
    ListView->setItemDelegateForColumn(1, delegate);
    // closeEditor fires on commit and on cancel, so the flag clears either way.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { RateEditing = false; });
    ListView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ListView->header()->setStretchLastSection(false);
    ListView->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    ListView->installEventFilter(this);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditRate(ListView->indexOfTopLevelItem(item)); });
    connect(ListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Changes made while filling and changes to the name column are ignored.
        if (!Filling && column == 1)
            RateEdited(ListView->indexOfTopLevelItem(item), item->text(1));
    });
    CurrencyBut = new QPushButton(QStringLiteral("Установить текущий курс"), this);
    CurrencyBut->setObjectName(QStringLiteral("CurrencyBut"));
    // Not auto-default, so Enter in the dialog does not press this button.
    CurrencyBut->setAutoDefault(false);
    connect(CurrencyBut, &QPushButton::clicked, this, &TCurrencyRatesEditor::CurrencyButClick);
}

void TCurrencyRatesEditor::Open(const TokfCurrencyList& rates, int currency)
{
    // The editor works on its own copy; OpenedCurrency is the fallback choice and the selection
    // after a reset.
    Rates = rates;
    OpenedCurrency = currency;
    FillRates(currency);
}

void TCurrencyRatesEditor::FillRates(int selectedCurrency)
{
    Filling = true;
    // Both views are rebuilt in the order of Rates, so a combo index and a tree row both equal the
    // index into Rates, which RateEdited relies on.
    CurrencyCombo->clear();
    ListView->clear();
    for (const TokfCurrencyItem& entry : Rates) {
        const QString name = ShortName(entry.ID);
        CurrencyCombo->addItem(name, entry.ID);
        auto* row = new QTreeWidgetItem({name, RateText(entry.Rate)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        ListView->addTopLevelItem(row);
    }
    // findData gives -1 for a currency not in the list, leaving the combo without a choice.
    CurrencyCombo->setCurrentIndex(CurrencyCombo->findData(selectedCurrency));
    if (ListView->topLevelItemCount() > 0)
        ListView->setCurrentItem(ListView->topLevelItem(0));
    Filling = false;
}

void TCurrencyRatesEditor::EditRate(int row)
{
    if (QTreeWidgetItem* item = ListView->topLevelItem(row)) {
        ListView->setCurrentItem(item, 1);
        RateEditing = true;
        ListView->editItem(item, 1);
    }
}

void TCurrencyRatesEditor::RateEdited(int row, const QString& text)
{
    // indexOfTopLevelItem gives -1 for an item not in the tree; such rows are ignored.
    if (row < 0 || row >= Rates.Count())
        return;
    bool ok = false;
    const double value = Formats().ParseFloat(text, &ok);
    // Unparsable text keeps the old rate. The value is stored as a float, and the cell is
    // rewritten either way to show what was stored.
    if (ok)
        Rates.Item(row).Rate = static_cast<float>(value);
    // Without Filling, this setText would raise itemChanged and call RateEdited again.
    Filling = true;
    ListView->topLevelItem(row)->setText(1, RateText(Rates.Item(row).Rate));
    Filling = false;
}

void TCurrencyRatesEditor::CurrencyButClick()
{
    // The views are rebuilt from Rates after TakeSnapshot, and the combo returns to the currency
    // given to Open.
    TakeSnapshot(Rates);
    FillRates(OpenedCurrency);
}

int TCurrencyRatesEditor::ChosenCurrency() const
{
    // With no combo item chosen, the currency given to Open is returned.
    return CurrencyCombo->currentIndex() < 0 ? OpenedCurrency : CurrencyCombo->currentData().toInt();
}

// Enter on a rate row opens its editor; Enter that accepts an edit ends there. Neither confirms
// the dialog.
bool TCurrencyRatesEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // RateEditing stays true from EditRate until closeEditor, so an Enter in that time is
            // swallowed without opening another editor.
            if (!RateEditing && ListView->currentIndex().isValid())
                EditRate(ListView->currentIndex().row());
            return true;
        }
    }
    // Every other event goes on to the list as usual.
    return QWidget::eventFilter(watched, event);
}
