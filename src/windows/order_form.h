#pragma once

#include <QList>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/ui/dealer_exports.h"
#include "windows/child_window.h"
#include "windows/entry_list_view.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class TDocumentLock;
class TMainForm;
class TokfConstruction;
class TokfOrder;
class TPositionListModel;
class TPositionSketch;

// The state of an order window besides its order.
struct TOrderWindowState
{
    QString FileName;   // full path; "NewOrder.kfo370" until the order has a file
    bool IsNewOrder = true;
    bool Saved = true;  // no change since the last save or load
    // Another process held the file when it was opened: it is never written from this window.
    bool ReadOnly = false;
    int CurrentIndex = 0;
    // The header as it was at the last save or load: a changed number renames the file and
    // updates the number's registry row.
    QString SavedNumber;
    QString SavedCustomer;
    QString SavedObject;
};

// The child window in which one order is edited: the positions with their sketch and summary,
// the header, the calculation of prices, saving under the order-file rules and registering.
class TOrderForm : public QWidget, public TChildWindow
{
    Q_OBJECT
public:
    explicit TOrderForm(TMainForm& frame, QWidget* parent = nullptr);
    ~TOrderForm() override;

    // The frame's view of the window.
    TChildKind Kind() const override { return TChildKind::Order; }
    QWidget* Widget() override { return this; }
    bool LoadFile(const QString& path) override { return LoadOrderFile(path); }
    bool IsNew() const override { return State.IsNewOrder; }
    QString ProposedFileName() const override;
    QString FileName() const override { return State.FileName; }
    bool SaveDocument(const QString& path) override { return SaveOrder(path); }
    bool IsModified() const override { return !State.Saved; }
    QByteArray DocumentBytes() override;
    QString DocumentTitle() const override;
    bool RestoreDocument(const QByteArray& bytes, const QString& fileName, bool isNew) override;
    void PropertyItemClick() override;
    void NewPosItemClick() override;
    void EditPosition() override;
    void DeletePosItemClick() override;
    // The report list for the document ("Печать").
    void Print() override;
    // Its templates, each previewed at once, and the report list.
    void FillPrintMenu(QMenu& menu) override;
    void Activate() override;
    void UpdateCommands(TMainForm& frame) override;
    QList<QMenu*> MergedMenus() override;
    void Deferred(int message) override;

    // Loads the file; false (after the model's message) when it could not be read completely.
    bool LoadOrderFile(const QString& path);
    // Saves to `path` (save as) or to the window's file; false when nothing or not all was saved.
    bool SaveOrder(const QString& path);

    TokfOrder& Order() { return *OrderObject; }
    const TOrderWindowState& WindowState() const { return State; }
    TEntryListView* ListView() const { return List; }
    TPositionListModel* ListModel() const { return Model; }
    QPlainTextEdit* ConstructionInfo() const { return Info; }
    QString StatusText(int panel) const;
    // The window's own menu item by its object name ("RecalcItem").
    QAction* Item(const QString& name) const;

    // The dialogs the commands run; tests put scripted ones in their place. The header dialog
    // reports whether the VAT rate or the currency changed.
    std::function<bool(TokfConstruction&)> PositionDialog;
    std::function<bool(TokfConstruction&)> FittingsDialog;
    std::function<bool(TokfOrder&, bool& priceSettingsChanged)> HeaderDialog;

    // Commands of the window's menus.
    void CopyItemClick();
    void PasteItemClick();
    void SelectAllItemClick();
    void ClearOrderItemClick();
    void MergeItemClick();
    void RecalcItemClick();
    void RegistrateItemClick();
    void SortPosItemClick();
    void SortNameItemClick();
    // The check box of every row: the opposite of the first row's ("[..]" title).
    void ToggleAllIncluded();
    // Drag and drop: the position at `from` goes to the index `to` had before the move.
    void MovePosition(int from, int to);
    // Copies of the positions of another order appended to this one (numbers kept).
    void AppendCopies(const TokfOrder& source);
    bool ClipboardHasPositions() const;

signals:
    // The status texts, caption or commands changed (the tests wait for it).
    void Changed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateMenus();
    void CreateList();
    QWidget* CreateInfoPanel();
    void RefreshAll();
    void RebuildList();
    void FitColumns();
    void SelectRow(int row);
    void CurrentRowChanged();
    void UpdateInfo();
    void UpdateStatus();
    void UpdateCaption();
    void Refresh();
    void MakePricingContext();
    void ClearPricingContext();
    void MarkChanged();
    void Post(int request);
    bool RunHeaderDialog();
    bool CheckOrderNumber();
    bool WriteOrder(const QString& target);
    bool MoveOrderFile(const QString& target);
    // The lock of a file the window is about to write; null (after saying why) when another
    // process holds it.
    std::unique_ptr<TDocumentLock> LockForWriting(const QString& path);
    void WriteLastOrderNumber();
    bool RegisterInRegistry(bool silent);
    void RunWaiting();
    int SelectedRow() const;
    QList<int> SelectedRows() const;

    TMainForm& Frame;
    std::unique_ptr<TokfOrder> OrderObject;
    TOrderWindowState State;
    // Held while the window shows a file of its own, so that no other process changes it meanwhile.
    std::unique_ptr<TDocumentLock> FileLock;
    QString CurrencySymbol;
    // A command that lets events through (the recalculation) runs alone; requests posted
    // meanwhile wait for it.
    bool Busy = false;
    QList<int> Waiting;
    bool Placed = false;

    QList<QLabel*> StatusPanels;
    TEntryListView* List = nullptr;
    TPositionListModel* Model = nullptr;
    TPositionSketch* Sketch = nullptr;
    QPlainTextEdit* Info = nullptr;

    QMenu* EditMenu = nullptr;
    QMenu* OrderMenu = nullptr;
    QMenu* ServiceMenu = nullptr;
    TDealerExportItems ExportItems;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* SelectAllItem = nullptr;
    QAction* ClearOrderItem = nullptr;
    QAction* MergeItem = nullptr;
    QAction* PropertyItem = nullptr;
    QAction* NewPosItem = nullptr;
    QAction* EditPosItem = nullptr;
    QAction* DeletePosItem = nullptr;
    QAction* RecalcItem = nullptr;
    QAction* RegistrateItem = nullptr;
    QAction* SortPosItem = nullptr;
    QAction* SortNameItem = nullptr;
};
