// Loading and saving the order window's order: the number check against the registry, the
// orders folder, renaming on a new number, the last-number file and the registration.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/setup.h"
#include "config/start_config.h"
#include "config/window_requests.h"
#include "foundation/document_lock.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "model/document_bytes.h"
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


QString ReadOnlyText(const QString& path)
{
    const QString holder = DocumentLockHolder(path);
    return QStringLiteral("Файл %1 открыт только для чтения: %2.\r\nИзменения заказа можно сохранить только в другой файл "
                          "(\"Сохранить как...\").")
        .arg(QDir::toNativeSeparators(path),
             holder.isEmpty() ? QStringLiteral("его нельзя заблокировать для изменения") : QStringLiteral("его изменяет ") + holder);
}

bool SameFile(const QString& a, const QString& b) { return FullPath(a).compare(FullPath(b), Qt::CaseInsensitive) == 0; }
} // namespace

bool TOrderForm::LoadOrderFile(const QString& path)
{
    // Locked before it is read: what is read is then what no other process is writing, and the
    // file stays ours while the window shows it. A file held elsewhere is only read.
    auto lock = std::make_unique<TDocumentLock>(path);
    const bool mine = QFileInfo(path).isFile() && lock->TryAcquire();
    bool converted = false;
    const bool loaded = OrderObject->LoadFromFile(path, converted);
    if (loaded) {
        const TokfOrder& order = *OrderObject;
        State.FileName = FullPath(path);
        State.IsNewOrder = false;
        State.ReadOnly = !mine;
        FileLock = mine ? std::move(lock) : nullptr;
        if (!mine)
            ShowWarning(ReadOnlyText(path));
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

QByteArray TOrderForm::DocumentBytes() { return StoredBytes(*OrderObject); }

QString TOrderForm::DocumentTitle() const
{
    return OrderObject->No.isEmpty() ? QStringLiteral("Заказ %1").arg(QFileInfo(State.FileName).fileName())
                                     : QStringLiteral("Заказ %1").arg(OrderObject->No);
}

bool TOrderForm::RestoreDocument(const QByteArray& bytes, const QString& fileName, bool isNew)
{
    try {
        ReadStoredBytes(*OrderObject, bytes);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка загрузки заказа!\r\n(%1)").arg(ErrorText(e)));
        return false;
    }
    State.FileName = isNew ? fileName : FullPath(fileName);
    State.IsNewOrder = isNew;
    State.Saved = false;
    State.CurrentIndex = 0;
    // The header the file on disk has decides, as after a load, whether saving renames the file.
    if (!isNew && QFileInfo(fileName).isFile()) {
        auto lock = std::make_unique<TDocumentLock>(fileName);
        const bool mine = lock->TryAcquire();
        State.ReadOnly = !mine;
        FileLock = mine ? std::move(lock) : nullptr;
        if (!mine)
            ShowWarning(ReadOnlyText(fileName));
        TokfOrder onDisk;
        if (onDisk.LoadFromFile(fileName)) {
            State.SavedNumber = onDisk.No;
            State.SavedCustomer = onDisk.Customer;
            State.SavedObject = onDisk.Object;
        }
    }
    MakePricingContext();
    RefreshAll();
    return true;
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

std::unique_ptr<TDocumentLock> TOrderForm::LockForWriting(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<TDocumentLock>(path);
    try {
        lock->Acquire();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return nullptr;
    }
    return lock;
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
        const bool own = !State.IsNewOrder && SameFile(target, State.FileName);
        if (own && State.ReadOnly) {
            ShowError(ReadOnlyText(target));
            return false;
        }
        std::unique_ptr<TDocumentLock> lock = own && FileLock ? std::move(FileLock) : LockForWriting(target);
        if (!lock)
            return false;
        if (!WriteOrder(target)) {
            if (own)
                FileLock = std::move(lock);
            return false;
        }
        FileLock = std::move(lock);
        State.FileName = target;
        State.IsNewOrder = false;
        State.ReadOnly = false;
        WriteLastOrderNumber();
    } else {
        if (State.ReadOnly) {
            ShowError(ReadOnlyText(State.FileName));
            return false;
        }
        if (!FileLock && !(FileLock = LockForWriting(State.FileName)))
            return false;
        QString target = State.FileName;
        const bool renumbered = order.No.compare(State.SavedNumber, Qt::CaseInsensitive) != 0;
        if (renumbered && ShowConfirm(QStringLiteral("Изменился номер заказа. Переименовать файл согласно нового номера?"))) {
            target = Frame.ChooseSaveFile(this, ProposedFileName());
            if (target.isEmpty())
                return false;
        }
        // An order opened from the archive or any other folder goes back to the orders folder.
        target = InOrdersFolder(target);
        const bool moving = !SameFile(target, State.FileName);
        std::unique_ptr<TDocumentLock> targetLock = moving ? LockForWriting(target) : nullptr;
        if (moving && !targetLock)
            return false;
        // A failed write stops here: nothing is moved or registered, and the order stays unsaved.
        if (!WriteOrder(State.FileName))
            return false;
        if (moving && !MoveOrderFile(target))
            return false;
        if (moving && SameFile(State.FileName, target))
            FileLock = std::move(targetLock);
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
