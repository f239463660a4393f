/*
 * Carries out the registry window's commands on the order table: registering order files,
 * refreshing, finding, sorting, deleting and clearing rows. The writing commands end with
 * ReloadRegistry, which saves or cancels a pending edit and then refreshes or opens the table, so
 * the rows shown match the store afterwards. They report failures through ShowError and return
 * counts or flags.
 */
#include "model/registry_commands.h"

#include <QDir>
#include <QFileInfo>

#include "catalog/data_module.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/wait_guard.h"
#include "model/file_moves.h"
#include "model/order.h"
#include "model/order_files.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

namespace {

const QString NoField = QStringLiteral("No");
const QString OrderFileField = QStringLiteral("OrderFile");
// A checkpoint after every tenth added row.
constexpr int CheckpointRows = 10;

// Many posts in a row redraw a bound grid once, at the end.
class TControlsOff
{
public:
    explicit TControlsOff(TTable& table) : Table(table) { Table.DisableControls(); }
    ~TControlsOff() { Table.EnableControls(); }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    TTable& Table;
};

QString AlreadyRegistered(const QString& number)
{
    return QStringLiteral("Загружаемый заказ № %1 уже существует\r\nв реестре заказов, Вы можете только\r\nобновить данные!")
        .arg(number);
}

QString MissingFile(const QString& number, const QString& path)
{
    return QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.").arg(number, path);
}

bool FindNumber(TTable& table, const QString& number)
{
    return table.Locate(NoField, number, loCaseInsensitive);
}

enum class TOutcome { Added, Skipped, Aborted };

// Loads one order file and appends its row; Skipped means the file was passed over with a message,
// and Aborted means the whole run should stop.
TOutcome RegisterOrderFile(TTable& table, const QString& path, const std::function<bool(const QString&)>& goOn)
{
    TokfOrder order;
    if (const TFileResult loaded = order.LoadFromFile(path); !loaded) {
        ShowError(loaded.Message);
        return TOutcome::Skipped;
    }
    if (order.No.isEmpty()) {
        ShowError(QStringLiteral("Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
        return TOutcome::Skipped;
    }
    // A field size of 0 skips this check; e.g. a 35-character number against a 30-character field
    // is refused.
    if (const int kept = table.FieldByName(NoField).Size(); kept > 0 && order.No.size() > kept) {
        // The store would cut it, and two numbers alike in their first characters would be one.
        ShowError(QStringLiteral("Номер заказа «%1» длиннее %2 символов, которые хранит реестр заказов!\r\n"
                                 "Сократите номер в заказе и зарегистрируйте его снова.\r\nФайл: %3")
                      .arg(order.No)
                      .arg(kept)
                      .arg(QDir::toNativeSeparators(path)));
        return TOutcome::Skipped;
    }
    // The table was reloaded before the run, so this finds the rows present then and those this
    // run added.
    if (FindNumber(table, order.No)) {
        ShowError(AlreadyRegistered(order.No));
        return TOutcome::Skipped;
    }
    try {
        table.Append();
        table.FieldByName(NoField).SetAsString(order.No);
        SetOrderRowFields(table, order);
        table.FieldByName(OrderFileField).SetAsString(OrderFileReference(QFileInfo(path).absoluteFilePath()));
        table.Post();
        return TOutcome::Added;
    } catch (const std::exception& e) {
        const QString reason = ErrorText(e);
        // Cancel drops the half-built row before the table is searched again.
        table.Cancel();
        // Without room every further row would fail alike: the run stops at the first.
        if (table.DatabaseObject() && table.DatabaseObject()->OutOfRoom()) {
            ShowError(QStringLiteral("Ошибка добавления заказа в реестр!\r\n(%1)").arg(reason));
            return TOutcome::Aborted;
        }
        // The store refuses a second row of a number: another running copy registered it since
        // the table was read.
        if (ReloadRegistry(table) && FindNumber(table, order.No)) {
            ShowError(AlreadyRegistered(order.No));
            return TOutcome::Skipped;
        }
        const QString failure = QStringLiteral("Ошибка добавления заказа в реестр!\r\n(%1)").arg(reason);
        // Without goOn, or when goOn returns false for the failure text, the run stops; otherwise
        // the file counts as skipped.
        return goOn && goOn(failure) ? TOutcome::Skipped : TOutcome::Aborted;
    }
}

} // namespace

TTable& RegistryTable()
{
    TDM* dm = TDM::Current();
    // A data module without a connected registry database raises, so callers get the table only
    // when it can be used.
    if (!dm || !dm->DB_Registry.Connected())
        throw TError(QStringLiteral("Реестр заказов не подключен!"));
    return dm->T_OrderList;
}

QString RegistryFieldName(TRegistryField field)
{
    switch (field) {
    case TRegistryField::Customer: return QStringLiteral("Customer");
    case TRegistryField::Object: return QStringLiteral("Object");
    // No falls through to the number field.
    case TRegistryField::No: break;
    }
    return NoField;
}

// The stored reference is turned into a path and passed to LocateStoredFile.
QString RegisteredOrderPath(const QString& reference) { return LocateStoredFile(OrderFilePath(reference)); }

void SetOrderRowFields(TTable& table, const TokfOrder& order)
{
    table.FieldByName(QStringLiteral("RegDate")).SetAsDate(OleDateToDate(order.Date));
    table.FieldByName(QStringLiteral("Customer")).SetAsString(order.Customer);
    table.FieldByName(QStringLiteral("Phone")).SetAsString(order.Phone);
    table.FieldByName(QStringLiteral("Object")).SetAsString(order.Object);
    table.FieldByName(QStringLiteral("Address")).SetAsString(order.Address);
    // Cost is the order total including VAT.
    table.FieldByName(QStringLiteral("Cost")).SetAsCurrency(order.TotalWithNDS());
    table.FieldByName(QStringLiteral("Currency")).SetAsInteger(order.Currency);
}

int RegisterOrderFiles(TTable& table, const QStringList& paths, const std::function<bool(int)>& progress,
                       const std::function<bool(const QString&)>& goOn)
{
    TWaitGuard wait;
    TControlsOff off(table);
    // A table that cannot be reloaded adds nothing, and 0 is returned.
    if (!ReloadRegistry(table))
        return 0;
    int added = 0;
    for (int i = 0; i < paths.size(); ++i) {
        // progress gets the index of the file about to be registered and stops the run before that
        // file by returning false.
        if (progress && !progress(i))
            break;
        const TOutcome outcome = RegisterOrderFile(table, paths.at(i), goOn);
        // Aborted stops the run and leaves the files after this one untouched.
        if (outcome == TOutcome::Aborted)
            break;
        // A long run would otherwise keep every row twice, in the file and in its log.
        if (outcome == TOutcome::Added && ++added % CheckpointRows == 0 && table.DatabaseObject())
            table.DatabaseObject()->Checkpoint();
    }
    // The closing reload shows every row added, whatever stopped the loop.
    ReloadRegistry(table);
    return added;
}

bool RefreshRegistryRow(TTable& table, const QString& number)
{
    // Reloaded first so that the row and its file reference are current.
    if (!ReloadRegistry(table) || !GoToRegistryRow(table, number))
        return false;
    const QString path = RegisteredOrderPath(table.FieldByName(OrderFileField).AsString());
    if (!QFileInfo(path).isFile()) {
        ShowError(MissingFile(number, path));
        return false;
    }
    TokfOrder order;
    TFileResult loaded;
    {
        TWaitGuard wait;
        loaded = order.LoadFromFile(path);
    }
    if (!loaded) {
        ShowError(loaded.Message);
        return false;
    }
    // Compared exactly: the row is refreshed only while the file still carries that same number.
    if (order.No != number) {
        ShowError(QStringLiteral("Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ."));
        return false;
    }
    bool updated = true;
    try {
        table.Edit();
        SetOrderRowFields(table, order);
        table.Post();
    } catch (const std::exception& e) {
        // Cancel drops the failed edit, so the reload below does not try to post it again.
        table.Cancel();
        ShowError(QStringLiteral("Ошибка обновления заказа в реестр!\r\n(%1)").arg(ErrorText(e)));
        updated = false;
    }
    ReloadRegistry(table);
    return updated;
}

int DeleteRegistryRows(TTable& table, const QStringList& numbers, TRegistryFiles files)
{
    TWaitGuard wait;
    // Keep moves no file; Recycle sends files to the recycle folder and any other choice to the
    // archive folder.
    const TOrderFileBin bin = files == TRegistryFiles::Recycle ? TOrderFileBin::Recycle : TOrderFileBin::Archive;
    const QString folder = bin == TOrderFileBin::Recycle ? StartConfig().RecycleDir : StartConfig().ArchiveDir;
    int deleted = 0;
    {
        TControlsOff off(table);
        for (const QString& number : numbers) {
            // Numbers not found are skipped without a message.
            if (!GoToRegistryRow(table, number))
                continue;
            const QString path = RegisteredOrderPath(table.FieldByName(OrderFileField).AsString());
            // The file moves first: a file that cannot go keeps its row, so that the order is
            // never lost to the registry and to the bin at once.
            TBinMoveResult move;
            if (files != TRegistryFiles::Keep) {
                move = MoveOrderFileToBin(path, folder, bin);
                if (move.Outcome == TBinMove::Failed)
                    continue;
            }
            try {
                table.Delete();
                ++deleted;
            } catch (const std::exception& e) {
                // When the row cannot be deleted, a moved file goes back to its old path and the
                // loop stops.
                if (move.Outcome == TBinMove::Moved)
                    MoveFileNoReplace(move.Target, path);
                ShowError(QStringLiteral("Ошибка удаления из реестра!\r\n(%1)").arg(ErrorText(e)));
                break;
            }
        }
    }
    ReloadRegistry(table);
    return deleted;
}

bool GoToRegistryRow(TTable& table, const QString& number)
{
    // Located without the case-insensitive option that FindNumber passes; an empty number finds
    // nothing.
    return !number.isEmpty() && table.Locate(NoField, number);
}

bool FindRegistryRow(TTable& table, TRegistryField field, const QString& prefix)
{
    // Walks the rows in the table's current order and moves to the first whose field starts with
    // the prefix, letter case ignored; an empty prefix matches the first row.
    const int column = table.FieldByName(RegistryFieldName(field)).Index();
    for (int row = 0, count = table.RecordCount(); row < count; ++row)
        if (table.ValueAt(row, column).toString().startsWith(prefix, Qt::CaseInsensitive)) {
            // Record numbers count from 1, the row index from 0.
            table.SetRecNo(row + 1);
            return true;
        }
    return false;
}

void SortRegistry(TTable& table, TRegistrySort sort)
{
    switch (sort) {
    // ByNo clears the index name, and RegistrySort reads any unlisted name back as ByNo.
    case TRegistrySort::ByNo: table.SetIndexName(QString()); break;
    case TRegistrySort::ByDate: table.SetIndexName(QStringLiteral("Date")); break;
    case TRegistrySort::ByCustomer: table.SetIndexName(QStringLiteral("CustName")); break;
    case TRegistrySort::ByObject: table.SetIndexName(QStringLiteral("ObjName")); break;
    }
}

TRegistrySort RegistrySort(const TTable& table)
{
    const QString& index = table.IndexName();
    if (index == QLatin1String("Date"))
        return TRegistrySort::ByDate;
    if (index == QLatin1String("CustName"))
        return TRegistrySort::ByCustomer;
    if (index == QLatin1String("ObjName"))
        return TRegistrySort::ByObject;
    return TRegistrySort::ByNo;
}

bool ClearRegistry(TTable& table)
{
    TWaitGuard wait;
    TControlsOff off(table);
    TDatabase* database = table.DatabaseObject();
    bool cleared = true;
    try {
        ReloadRegistry(table);
        // One transaction: the registry is emptied as a whole or not at all.
        database->BeginTransaction();
        try {
            // Each pass deletes the first row and goes back to the first, until the table is
            // empty.
            for (table.First(); !table.IsEmpty(); table.First())
                table.Delete();
            database->Commit();
        } catch (...) {
            database->Rollback();
            // Rethrown after the rollback, so the outer handler shows the error and returns false.
            throw;
        }
    } catch (const std::exception& e) {
        ShowErrorDetail(QStringLiteral("Ошибка очистки реестра"), ErrorText(e));
        cleared = false;
    }
    ReloadRegistry(table);
    return cleared;
}

bool ReloadRegistry(TTable& table)
{
    try {
        // A pending edit is saved before reloading; a save that fails is shown and then dropped,
        // except when the connection is lost.
        if (table.State() == TDataSetState::Edit || table.State() == TDataSetState::Insert)
            table.Post();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        // With the server out of reach the edit stays: the next command saves what was typed.
        if (table.DatabaseObject() && table.DatabaseObject()->ConnectionLost())
            return false;
        table.Cancel();
    }
    try {
        // A closed table is opened and an open one refreshed; any failure is shown with the
        // table's name and returns false.
        if (table.Active())
            table.Refresh();
        else
            table.Open();
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка открытия файла [%1]\r\n(%2)").arg(table.TableName(), ErrorText(e)));
        return false;
    }
}
