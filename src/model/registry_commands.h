#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TTable;
class TokfOrder;

// The order registry's commands on its table object (OrderLst): registering order files,
// refreshing a row from its file, deleting rows with their files kept, recycled or archived,
// finding, sorting and clearing. The registry window and the command-line tool run the same
// commands; each shows its failures in the system's boxes and re-reads the table afterwards, so
// that what another running copy of the program changed meanwhile shows too.

enum class TRegistryFiles { Keep, Recycle, Archive };
enum class TRegistryField { No, Customer, Object };
enum class TRegistrySort { ByNo, ByDate, ByCustomer, ByObject };

// The registry table of the data module in force; TError when no registry is connected.
TTable& RegistryTable();
QString RegistryFieldName(TRegistryField field);

// The file a stored reference names on this machine (resolved against the orders folder,
// letter case matched where the file system tells it apart).
QString RegisteredOrderPath(const QString& reference);

// The row's values that come from the order: RegDate, Customer, Phone, Object, Address, Cost and
// Currency; the table is in edit or insert.
void SetOrderRowFields(TTable& table, const TokfOrder& order);

// Registers the order files one after another: each is loaded and appended unless it cannot be
// read, has no number or its number is registered already (each is reported and the next file
// follows). After a row the store refuses, `goOn` hears the failure and tells whether the next
// files follow; without it the run stops there. `progress` hears the index of each file before
// it is read and stops the run by returning false. The number of rows added.
int RegisterOrderFiles(TTable& table, const QStringList& paths, const std::function<bool(int)>& progress = {},
                       const std::function<bool(const QString& failure)>& goOn = {});

// Rows are named by their order number, as stored: the registry is unique by number.

// Brings the row up to date with its order file; number and file stay. False after a message:
// the file is missing, holds another number, or the store refused the row.
bool RefreshRegistryRow(TTable& table, const QString& number);

// Deletes the rows (in this order), keeping, recycling or archiving the order file of each first:
// a row whose file could not be moved stays (after the message) and the next follows. A row the
// store refuses to delete stops the run, its file moved back. Rows another copy deleted meanwhile
// are skipped. The number of rows deleted.
int DeleteRegistryRows(TTable& table, const QStringList& numbers, TRegistryFiles files);

// Moves to the row of the number as stored; false when there is none.
bool GoToRegistryRow(TTable& table, const QString& number);

// Moves to the first row, in the current order, whose field starts with the text in any letter
// case; false (and the row stays) when none does.
bool FindRegistryRow(TTable& table, TRegistryField field, const QString& prefix);

void SortRegistry(TTable& table, TRegistrySort sort);
TRegistrySort RegistrySort(const TTable& table);

// Deletes every row; the order files stay. False after the message.
bool ClearRegistry(TTable& table);

// Re-reads the table, staying on the current row where it still exists; a pending edit is posted
// first. False after an error box; an edit the server was out of reach for stays pending then.
bool ReloadRegistry(TTable& table);
