// The order window: creation, activation with the order's pricing context, the status texts,
// requests and the order's saving rules (the orders folder, the number's registry row, the
// last-number file).
#include "windows/order_form.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSplitter>

#include "config/setup.h"
#include "config/start_config.h"
#include "config/window_requests.h"
#include "engine/new_order.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "model/document_bytes.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/order_numbers.h"
#include "model/order_registry.h"
#include "windows/entry_list_view.h"
#include "windows/main_form.h"
#include "windows/position_list_model.h"

namespace {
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
} // namespace

TOrderForm::TOrderForm(TMainForm& frame)
    : TDocumentForm(frame, QStringLiteral("NewOrder.kfo370"), {70, 150, 150, 50}),
      OrderObject(std::make_unique<TokfOrder>())
{
    setObjectName(QStringLiteral("OrderForm"));
    LocksFiles = true;
    Engine::InitNewOrder(*OrderObject, DefaultsForNewOrder());

    CreateList();
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(List);
    splitter->addWidget(CreateInfoPanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    SetBody(splitter);

    CreateMenus();
    MakePricingContext();
    RebuildList();
    Refresh();
    StartHistory();
}

TOrderForm::~TOrderForm() = default;

QList<QMenu*> TOrderForm::MergedMenus() { return {EditMenu, OrderMenu, ServiceMenu}; }

QString TOrderForm::DocumentNumber() const { return OrderObject->No; }

TReportDocument TOrderForm::ReportSource() { return {OrderObject.get(), nullptr}; }

TPricingContext TOrderForm::DocumentPricing() const
{
    return {OrderObject->Currency, OrderObject->NDSTax, &OrderObject->Currencies};
}

// An order's money always shows four decimals, as its prices are stored.
int TOrderForm::MoneyDecimals(int) const { return 4; }

void TOrderForm::PricingMade() { Model->SetCurrencySymbol(CurrencySymbol); }

QStringList TOrderForm::OwnStatus() const { return {OrderObject->No, OrderObject->Customer, OrderObject->Object}; }

int TOrderForm::EntryCount() const { return OrderObject->PositionCount(); }

int TOrderForm::IncludedCount() const { return OrderObject->CountIncluded(); }

QString TOrderForm::TotalText() const { return Formats().FormatMoney(OrderObject->TotalWithNDS(), 4, CurrencySymbol); }

void TOrderForm::Request(int message)
{
    // The notes are in the header dialog's last tab; opening an order does not push them forward
    // (WM_SHOWNOTES).
    if (message == WM_RECALCULATE)
        RecalcItemClick();
}

TFileResult TOrderForm::ReadFile(const QString& path, TOlderVersions older)
{
    return OrderObject->LoadFromFile(path, older);
}

QByteArray TOrderForm::StoredDocument() { return StoredBytes(*OrderObject); }

void TOrderForm::ReadStoredDocument(const QByteArray& bytes) { ReadStoredBytes(*OrderObject, bytes); }

void TOrderForm::FileLoaded()
{
    if (!OrderObject->Notes.isEmpty())
        Post(WM_SHOWNOTES);
}

// Orders live in the orders folder whatever folder the dialog was in.
QString TOrderForm::TargetFile(const QString& chosen) const
{
    const QString folder = OrdersFolder();
    return folder.isEmpty() ? TDocumentForm::TargetFile(chosen) : JoinPath(folder, QFileInfo(chosen).fileName());
}

// A new order may not take a registered number; a saved order keeps its own registry row.
bool TOrderForm::NumberAccepted()
{
    const QString& number = OrderObject->No;
    std::optional<QDate> registered;
    try {
        registered = RegistrationDate(number);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
    if (registered && State.IsNew) {
        ShowError(QStringLiteral("Заказ с номером %1 был зарегистрирован %2!\r\nУкажите другой номер заказа.")
                      .arg(number, Formats().FormatDate(*registered)));
        return false;
    }
    return true;
}

TFileResult TOrderForm::WriteFile(const QString& path) { return OrderObject->SaveToFile(path); }

void TOrderForm::NumberSaved()
{
    try {
        WriteLastNumber(OrderObject->No);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

void TOrderForm::DocumentSaved()
{
    if (HasSetup() && Setup().AutoReg)
        RegisterInRegistry(true);
}

QString TOrderForm::CloseQuestion() const { return QStringLiteral("Сохранить заказ?"); }

QString TOrderForm::RenameQuestion() const
{
    return QStringLiteral("Изменился номер заказа. Переименовать файл согласно нового номера?");
}

QString TOrderForm::MoveFailedText() const { return QStringLiteral("Ошибка переноса файла заказа согласно статуса!"); }

void TOrderForm::RegistrateItemClick() { RegisterInRegistry(false); }

bool TOrderForm::RegisterInRegistry(bool silent)
{
    // A row must point at a file that holds the order.
    if (State.IsNew) {
        ShowError(QStringLiteral("Заказ не сохранен!\r\nДля учета заказа его необходимо сохранить."));
        return false;
    }
    if (!silent && !ShowConfirm(QStringLiteral("Зарегистрировать заказ / обновить данные в реестре?")))
        return false;
    try {
        RegisterOrder(*OrderObject, State.FileName, State.SavedNumber);
        return true;
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
}
