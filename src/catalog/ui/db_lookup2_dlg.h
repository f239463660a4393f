#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariant>

class QLabel;
class QPushButton;
class TDataGrid;
class TTable;
class TTableModel;

// A field of the caller's table that a lookup fills with the chosen key: the table and the
// field's name. Empty when the caller only wants the key.
struct TLinkedField
{
    TTable* Table = nullptr;
    QString Field;
    bool IsSet() const { return Table && !Field.isEmpty(); }
};

// Read and write the linked field; shared by the lookup dialogs.
QString LinkedFieldText(const TLinkedField& linked);
// Puts the linked field's table into edit when it is open and browsing, and stores the key.
void StoreInLinkedField(const TLinkedField& linked, const QVariant& key);

// The list in which the user picks one row of a table: a prompt above a read-only grid, OK and
// Cancel. The table's cursor follows the grid, so after the dialog the table stands on the row
// the user left it on, whichever button closed it.
class TDBLookup2Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDBLookup2Dlg(QWidget* parent = nullptr);
    ~TDBLookup2Dlg() override;

    // Shows `table` (filtered by `filter` while open, when one is given) with the given columns
    // (the key field alone when none). On OK the key of the current row is kept for KeyValue and
    // written into the linked field. The table's filter is put back however the dialog closes.
    bool Execute(TTable& table, const QString& keyField, const QString& prompt, const QString& caption,
                 const QString& filter = {}, const TLinkedField& linked = {}, const QStringList& columns = {});
    // The key of the row chosen with OK; null otherwise.
    const QVariant& KeyValue() const { return Key; }

    QLabel* Memo;
    TDataGrid* Grid;
    QPushButton* OKBut;
    QPushButton* CancelBut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PositionOnLinked();

    TTable* Table = nullptr;
    TTableModel* Model = nullptr;
    QString KeyField;
    TLinkedField Linked;
    QVariant Key;
};

// Enter or a double click in a chooser's grid closes it with OK; F3 switches between marking
// whole rows and single cells. Installed on the grid and its viewport.
bool HandleChooserGridKey(QDialog& dialog, TDataGrid& grid, QEvent* event);
