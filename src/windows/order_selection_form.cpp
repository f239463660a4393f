// The selection window: creation, the window's state, activation with the pricing context, the
// list, the status bar and caption, requests and closing.
#include "windows/order_selection_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "config/setup.h"
#include "config/window_requests.h"
#include "engine/article_lookups.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/text_helpers.h"
#include "model/pricing.h"
#include "model/selection.h"
#include "windows/entry_list_view.h"
#include "windows/child_placement.h"
#include "windows/main_form.h"
#include "windows/order_list_form.h"
#include "windows/selection_list_model.h"

namespace {
const QString NewSelectionFileName = QStringLiteral("NewSel.kfs370");

QLabel* StatusPanel(int width)
{
    auto* panel = new QLabel;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(width);
    panel->setContentsMargins(3, 1, 3, 1);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}
} // namespace

TOrderSelectionForm::TOrderSelectionForm(TMainForm& frame, TOrderListForm* source, QWidget* parent)
    : QWidget(parent), Frame(frame), SelectionObject(std::make_unique<TokfOrderSelection>()), Source(source)
{
    setObjectName(QStringLiteral("OrderSelectionForm"));
    TokfOrderSelection& selection = *SelectionObject;
    selection.Date = ToOleDate(QDate::currentDate());
    if (HasSetup()) {
        selection.Currency = Setup().CurCurrency;
        selection.NDSTax = static_cast<float>(Setup().NDSTax);
    }
    selection.PriceGroupNo = 0;
    // A catalogue that cannot answer leaves the snapshot empty; the header dialog fills it.
    try {
        TakeSnapshot(selection.Currencies);
    } catch (const std::exception&) {
        selection.ClearCurrencies();
    }
    State.FileName = NewSelectionFileName;

    auto* status = new QWidget;
    status->setObjectName(QStringLiteral("StatusBar"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(2);
    StatusPanels << StatusPanel(120) << StatusPanel(200);
    statusLayout->addWidget(StatusPanels[0]);
    statusLayout->addWidget(StatusPanels[1], 1);

    CreateList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(status);
    layout->addWidget(List, 1);

    CreateMenus();
    MakePricingContext();
    Model->Rebuild();
    Refresh();
}

TOrderSelectionForm::~TOrderSelectionForm() { ClearPricingContext(); }

QString TOrderSelectionForm::ProposedFileName() const { return ReplaceForbiddenChars(SelectionObject->No); }

QString TOrderSelectionForm::StatusText(int panel) const
{
    return panel >= 0 && panel < StatusPanels.size() ? StatusPanels[panel]->text() : QString();
}

void TOrderSelectionForm::CreateList()
{
    Model = new TSelectionListModel(*SelectionObject, this);
    List = new TEntryListView(Model);
    List->MoveRow = [this](int from, int to) { MoveEntry(from, to); };

    QHeaderView* header = List->header();
    header->setStretchLastSection(true);
    for (int column = 0; column < TSelectionListModel::ColumnCount; ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        switch (section) {
        case TSelectionListModel::colIncluded: ToggleAllIncluded(); break;
        case TSelectionListModel::colOrderNo: SortOrderItemClick(); break;
        case TSelectionListModel::colPosNo: SortPosItemClick(); break;
        case TSelectionListModel::colName: SortNameItemClick(); break;
        case TSelectionListModel::colFile: SortFileNameItemClick(); break;
        default: break;
        }
    });

    connect(List->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CurrentRowChanged(); });
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommands(Frame); });
    connect(Model, &TSelectionListModel::IncludedChanged, this, [this] {
        MarkChanged();
        Refresh();
    });
}

void TOrderSelectionForm::FitColumns() { List->FitColumns(TSelectionListModel::ColumnCount - 1); }

void TOrderSelectionForm::SelectRow(int row)
{
    List->SelectRow(row, TSelectionListModel::colOrderNo);
    CurrentRowChanged();
}

void TOrderSelectionForm::CurrentRowChanged()
{
    const QModelIndex current = List->currentIndex();
    State.CurrentIndex = current.isValid() ? current.row() : -1;
    UpdateCommands(Frame);
}

int TOrderSelectionForm::SelectedRow() const { return List->SelectedRow(); }

// The selection's currency, VAT rate and rate snapshot price everything computed from now on;
// money shows the currency's short name with the currency's own decimals.
void TOrderSelectionForm::MakePricingContext()
{
    const TokfOrderSelection& selection = *SelectionObject;
    SetPricingContext({selection.Currency, selection.NDSTax, &selection.Currencies});
    QString symbol;
    int decimals = 2;
    try {
        symbol = Engine::CurrencyName(selection.Currency);
        decimals = qMax(0, Engine::CurrencyDecimals(selection.Currency));
    } catch (const std::exception&) {
        symbol.clear();
        decimals = 2;
    }
    Formats().SetCurrency(symbol, decimals);
}

// A context that still points at this selection's snapshot must not outlive it.
void TOrderSelectionForm::ClearPricingContext()
{
    if (PricingContext().Rates != &SelectionObject->Currencies)
        return;
    SetPricingContext({});
    Formats().SetCurrency(QString(), 2);
}

void TOrderSelectionForm::Activate()
{
    MakePricingContext();
    UpdateCaption();
    UpdateStatus();
}

void TOrderSelectionForm::UpdateCaption()
{
    setWindowTitle(State.FileName);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(State.FileName);
}

void TOrderSelectionForm::UpdateStatus()
{
    StatusPanels[0]->setText(SelectionObject->No);
    StatusPanels[1]->setText(SelectionObject->Name);
    if (Frame.ActiveChild() == this) {
        // The first panel counts the registry's orders while the registry is active.
        Frame.SetStatusPanel(0, QString());
        const int count = SelectionObject->Count();
        const int included = SelectionObject->CountIncluded();
        Frame.SetStatusPanel(1, included == count ? QStringLiteral("Позиций: %1").arg(count)
                                                  : QStringLiteral("В расчете: %1 из %2").arg(included).arg(count));
        // A selection has no total: an order window's, left from before, would read as its own.
        Frame.SetStatusPanel(2, QString());
        Frame.SetStatusPanel(3, QString());
    }
}

// The columns, the status bar, the caption and the commands after any change.
void TOrderSelectionForm::Refresh()
{
    FitColumns();
    UpdateStatus();
    UpdateCaption();
    if (Frame.ActiveChild() == this)
        Frame.UpdateMenuItems();
    else
        UpdateCommands(Frame);
    emit Changed();
}

void TOrderSelectionForm::Deferred(int message)
{
    switch (message) {
    case WM_HEADERDIALOG: PropertyItemClick(); break;
    case WM_ADDMARKEDORDERS: AddMarkedOrders(); break;
    default: break;
    }
}

void TOrderSelectionForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Placed)
        PlaceInFrameCorner(*this, QSize(1100, 640));
    Placed = true;
}

void TOrderSelectionForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    StoreChildWindowState(*this);
}

void TOrderSelectionForm::closeEvent(QCloseEvent* event)
{
    if (!State.Saved) {
        const int answer = ShowYesNoCancel(QStringLiteral("Сохранить выборку?"));
        // Yes saves (as, for a new selection) and closes only when the selection was saved.
        const bool keep = answer == 0 || (answer == 1 && !Frame.SaveChild(this));
        if (keep) {
            event->ignore();
            return;
        }
    }
    ClearPricingContext();
    for (int panel = 1; panel <= 3; ++panel)
        Frame.SetStatusPanel(panel, QString());
    event->accept();
}
