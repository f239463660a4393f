// Loading and saving the order window's order: the number check against the registry, the
// orders folder, renaming on a new number, the last-number file and the registration.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/setup.h"
#include "config/start_config.h"
#include "config/window_requests.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/order_numbers.h"
#include "model/order_registry.h"
#include "windows/main_form.h"
#include "windows/order_form.h"

namespace {
QString FullPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }
// The orders folder and the file name of the path, when an orders folder is set.
QString InOrdersFolder(const QString& path)
{
    const QString folder = OrdersFolder();
    return folder.isEmpty() ? FullPath(path) : JoinPath(folder, QFileInfo(path).fileName());
}
} // namespace

bool TOrderForm::LoadOrderFile(const QString& path)
{
    bool converted = false;
    const bool loaded = OrderObject->LoadFromFile(path, converted);
    if (loaded) {
        const TokfOrder& order = *OrderObject;
        State.FileName = FullPath(path);
        State.IsNewOrder = false;
        State.SavedNumber = order.No;
        State.SavedCustomer = order.Customer;
        State.SavedObject = order.Object;
        // A file converted from an older version is saved in the current one only on request.
        State.Saved = !converted;
        State.CurrentIndex = 0;
        MakePricingContext();
        if (!order.Notes.isEmpty())
            Post(WM_SHOWNOTES);
    }
    RefreshAll();
    return loaded;
}

bool TOrderForm::CheckOrderNumber()
{
    const QString& number = OrderObject->No;
    if (number.isEmpty()) {
        ShowError(QStringLiteral("Не указан номер заказа!"));
        return false;
    }
    std::optional<QDate> registered;
    try {
        registered = RegistrationDate(number);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
    // A saved order keeps its registered number: the row is its own.
    if (registered && State.IsNewOrder) {
        ShowError(QStringLiteral("Заказ с номером %1 был зарегистрирован %2!\r\nУкажите другой номер заказа.")
                      .arg(number, Formats().FormatDate(*registered)));
        return false;
    }
    return true;
}

bool TOrderForm::WriteOrder(const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    return OrderObject->SaveToFile(target);
}

// False only when the user declined to overwrite the target; a failed move keeps the old name.
bool TOrderForm::MoveOrderFile(const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target)) {
        if (!ShowConfirm(QStringLiteral("Файл %1 уже существует! Переписать поверх?").arg(target)))
            return false;
        QFile::remove(target);
    }
    if (QFile::rename(State.FileName, target))
        State.FileName = target;
    else
        ShowError(QStringLiteral("Ошибка переноса файла заказа согласно статуса!"));
    return true;
}

void TOrderForm::WriteLastOrderNumber()
{
    try {
        WriteLastNumber(OrderObject->No);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

bool TOrderForm::SaveOrder(const QString& path)
{
    if (Busy)
        return false;
    if (!CheckOrderNumber()) {
        Post(WM_HEADERDIALOG);
        return false;
    }
    const TokfOrder& order = *OrderObject;
    if (!path.isEmpty()) {
        // Orders live in the orders folder whatever folder the dialog was in.
        const QString target = InOrdersFolder(path);
        if (!WriteOrder(target))
            return false;
        State.FileName = target;
        State.IsNewOrder = false;
        WriteLastOrderNumber();
    } else {
        QString target = State.FileName;
        const bool renumbered = order.No.compare(State.SavedNumber, Qt::CaseInsensitive) != 0;
        if (renumbered && ShowConfirm(QStringLiteral("Изменился номер заказа. Переименовать файл согласно нового номера?"))) {
            target = Frame.ChooseSaveFile(this, ProposedFileName());
            if (target.isEmpty())
                return false;
        }
        // An order opened from the archive or any other folder goes back to the orders folder.
        target = InOrdersFolder(target);
        // A failed write stops here: nothing is moved or registered, and the order stays unsaved.
        if (!WriteOrder(State.FileName))
            return false;
        if (target.compare(State.FileName, Qt::CaseInsensitive) != 0 && !MoveOrderFile(target))
            return false;
        if (renumbered)
            WriteLastOrderNumber();
    }
    State.Saved = true;
    Refresh();
    // Registered before the saved number changes, so that a renumbered order updates its own row.
    if (HasSetup() && Setup().AutoReg)
        RegisterInRegistry(true);
    State.SavedNumber = order.No;
    State.SavedCustomer = order.Customer;
    State.SavedObject = order.Object;
    return true;
}

void TOrderForm::RegistrateItemClick() { RegisterInRegistry(false); }

bool TOrderForm::RegisterInRegistry(bool silent)
{
    // A row must point at a file that holds the order.
    if (State.IsNewOrder) {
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
