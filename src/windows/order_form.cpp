// The order window: creation, the window's state, activation with the pricing context, the
// status bar and caption, requests and closing.
#include "windows/order_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "config/setup.h"
#include "config/window_requests.h"
#include "engine/article_lookups.h"
#include "engine/new_order.h"
#include "foundation/document_lock.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "model/document_totals.h"
#include "model/order.h"
#include "model/pricing.h"
#include "windows/main_form.h"
#include "windows/position_list_model.h"

namespace {
const QString NewOrderFileName = QStringLiteral("NewOrder.kfo370");

// The defaults of a new order; a catalogue that cannot answer (it was reported at start-up)
// leaves the base colours empty rather than refusing the window.
TNewOrderDefaults DefaultsForNewOrder()
{
    if (!HasSetup())
        return {};
    try {
        return Engine::NewOrderDefaults();
    } catch (const std::exception&) {
        return Engine::SettingsDefaults(Setup());
    }
}

// The total that the offer prints and the registry holds, with what it includes.
QString TotalText(const TokfOrder& order, const QString& symbol)
{
    const int decimals = DocumentDecimals(order.Currency);
    const QString amount = Formats().FormatMoney(PrintedTotals(order, decimals).Total, decimals, symbol);
    return (order.TotalNDS ? QStringLiteral("Всего с НДС: ") : QStringLiteral("Всего: ")) + amount;
}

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

TOrderForm::TOrderForm(TMainForm& frame, QWidget* parent)
    : QWidget(parent), Frame(frame), OrderObject(std::make_unique<TokfOrder>())
{
    setObjectName(QStringLiteral("OrderForm"));
    Engine::InitNewOrder(*OrderObject, DefaultsForNewOrder());

    State.FileName = NewOrderFileName;

    auto* status = new QWidget;
    status->setObjectName(QStringLiteral("StatusBar"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(2);
    const int widths[] = {70, 150, 150, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels << StatusPanel(widths[i]);
        statusLayout->addWidget(StatusPanels.last(), i == 3 ? 1 : 0);
    }

    CreateList();
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(List);
    splitter->addWidget(CreateInfoPanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(status);
    layout->addWidget(splitter, 1);

    CreateMenus();
    MakePricingContext();
    RefreshAll();
}

TOrderForm::~TOrderForm() { ClearPricingContext(); }

QString TOrderForm::ProposedFileName() const { return ReplaceForbiddenChars(OrderObject->No); }

QString TOrderForm::StatusText(int panel) const
{
    return panel >= 0 && panel < StatusPanels.size() ? StatusPanels[panel]->text() : QString();
}

QAction* TOrderForm::Item(const QString& name) const
{
    for (QMenu* menu : {EditMenu, OrderMenu, ServiceMenu})
        if (auto* action = menu->findChild<QAction*>(name))
            return action;
    return nullptr;
}

QList<QMenu*> TOrderForm::MergedMenus() { return {EditMenu, OrderMenu, ServiceMenu}; }

// The order's currency, VAT rate and rate snapshot price everything computed from now on, and
// money is shown in its currency with four decimals.
void TOrderForm::MakePricingContext()
{
    const TokfOrder& order = *OrderObject;
    SetPricingContext({order.Currency, order.NDSTax, &order.Currencies});
    try {
        CurrencySymbol = Engine::CurrencyName(order.Currency);
    } catch (const std::exception&) {
        CurrencySymbol.clear();
    }
    Formats().SetCurrency(CurrencySymbol, 4);
    Model->SetCurrencySymbol(CurrencySymbol);
}

// A context that still points at this order's snapshot must not outlive the order.
void TOrderForm::ClearPricingContext()
{
    if (PricingContext().Rates != &OrderObject->Currencies)
        return;
    SetPricingContext({});
    Formats().SetCurrency(QString(), 4);
}

void TOrderForm::Activate()
{
    MakePricingContext();
    UpdateCaption();
    UpdateStatus();
}

void TOrderForm::MarkChanged()
{
    State.Saved = false;
}

// The number and the customer tell orders apart; the file's path is in the header dialog.
QString TOrderForm::Caption() const
{
    const TokfOrder& order = *OrderObject;
    QString caption = order.No.isEmpty() ? QStringLiteral("Новый заказ") : QStringLiteral("Заказ № %1").arg(order.No);
    if (!order.Customer.isEmpty())
        caption += QStringLiteral(" — ") + order.Customer;
    return State.ReadOnly ? caption + QStringLiteral(" [только чтение]") : caption;
}

void TOrderForm::UpdateCaption()
{
    const QString caption = Caption();
    setWindowTitle(caption);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(caption);
}

void TOrderForm::UpdateStatus()
{
    const TokfOrder& order = *OrderObject;
    StatusPanels[0]->setText(order.No);
    StatusPanels[1]->setText(order.Customer);
    StatusPanels[2]->setText(order.Object);
    StatusPanels[3]->clear();
    // The frame's panels show the active order's size and total; the registry's count is not its.
    if (Frame.ActiveChild() == this) {
        Frame.SetStatusPanel(0, QString());
        const int included = order.CountIncluded();
        Frame.SetStatusPanel(1, included == order.PositionCount()
                                    ? QStringLiteral("Позиций: %1").arg(order.PositionCount())
                                    : QStringLiteral("В расчете: %1 из %2").arg(included).arg(order.PositionCount()));
        Frame.SetStatusPanel(2, TotalText(order, CurrencySymbol));
    }
}

// The list, the status bar, the caption and the commands after any change.
void TOrderForm::Refresh()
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

void TOrderForm::RefreshAll()
{
    RebuildList();
    Refresh();
}

void TOrderForm::Post(int request) { Frame.PostDeferred(this, request); }

void TOrderForm::Deferred(int message)
{
    if (Busy) {
        Waiting << message;
        return;
    }
    switch (message) {
    case WM_HEADERDIALOG:
        RunHeaderDialog();
        break;
    case WM_RECALCULATE:
        RecalcItemClick();
        break;
    case WM_SHOWNOTES:
        // The notes are in the header dialog's last tab; opening an order does not push them forward.
        break;
    default:
        break;
    }
}

void TOrderForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Placed)
        return;
    Placed = true;
    // A new window opens in the frame's top-left corner, as large as the area comfortably allows.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea() && !sub->isMaximized()
                                                                   && !sub->isMinimized()) {
        const QSize room = sub->mdiArea()->viewport()->size();
        sub->resize(QSize(qMin(1240, room.width()), qMin(760, room.height())).expandedTo(QSize(400, 300)));
        sub->move(0, 0);
    }
}

void TOrderForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isVisible() || !HasSetup())
        return;
    const QWidget* sub = parentWidget() ? parentWidget() : this;
    Setup().OrderWinState = sub->isMaximized() ? wsMaximized : sub->isMinimized() ? wsMinimized : wsNormal;
}

void TOrderForm::closeEvent(QCloseEvent* event)
{
    if (Busy) {
        event->ignore();
        return;
    }
    if (!State.Saved) {
        const int answer =
            ShowYesNoCancel(OrderObject->No.isEmpty() ? QStringLiteral("Сохранить новый заказ?")
                                                      : QStringLiteral("Сохранить заказ № %1?").arg(OrderObject->No));
        // Yes saves (as, for a new order) and closes only when the order was saved.
        const bool keep = answer == 0 || (answer == 1 && !Frame.SaveChild(this));
        if (keep) {
            event->ignore();
            return;
        }
    }
    ClearPricingContext();
    // The file is free for others as soon as the window is closed, not when it is deleted.
    FileLock.reset();
    for (int panel = 1; panel <= 3; ++panel)
        Frame.SetStatusPanel(panel, QString());
    event->accept();
}
