#pragma once

#include <QList>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/ui/dealer_exports.h"
#include "model/file_result.h"
#include "model/pricing.h"
#include "reports/report_list.h"
#include "windows/child_window.h"
#include "windows/entry_list_view.h"

class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class TDocumentLock;
class TEntryListModel;
class TMainForm;
class TDocumentUndo;

// The state of a document window besides its document.
struct TDocumentState
{
    QString FileName; // full path; the kind's placeholder name until the document has a file
    bool IsNew = true;
    bool Saved = true; // no change since the last save or load
    // Another process held the file when it was opened: it is never written from this window.
    bool ReadOnly = false;
    int CurrentIndex = 0;
    // The number at the last save or load: a new one renames the file.
    QString SavedNumber;
};

// What a document window (an order or a selection) shares: its state, the status strip above the
// entry list, the place in the frame, the caption, activation with the document's pricing
// context, the save question on closing, the header dialog and saving under the file rules. The
// kinds supply their document through the hooks below.
class TDocumentForm : public QWidget, public TChildWindow
{
    Q_OBJECT
public:
    ~TDocumentForm() override;

    // The frame's view of the window.
    QWidget* Widget() override { return this; }
    bool IsNew() const override { return State.IsNew; }
    QString ProposedFileName() const override;
    QString FileName() const override { return State.FileName; }
    // Saves to `path` (save as) or to the window's file; false when nothing or not all was saved.
    bool SaveDocument(const QString& path) override;
    void PropertyItemClick() override;
    // The report list for the document ("Печать").
    void Print() override;
    // Its templates, each previewed at once, and the report list.
    void FillPrintMenu(QMenu& menu) override;
    void Activate() override;
    void UpdateCommands(TMainForm& frame) override;
    void Deferred(int message) override;

    // Loads the file; false (after the model's message) when it could not be read completely.
    bool LoadFile(const QString& path) override;
    bool IsModified() const override { return !State.Saved; }
    QByteArray DocumentBytes() override { return StoredDocument(); }
    QString DocumentTitle() const override;
    bool RestoreDocument(const QByteArray& bytes, const QString& fileName, bool isNew) override;
    QUndoStack* UndoStack() override;
    TDocumentUndo& History() { return *Undo; }

    const TDocumentState& WindowState() const { return State; }
    TEntryListView* ListView() const { return List; }
    QString StatusText(int panel) const;
    // The window's own menu item by its object name ("RecalcItem").
    QAction* Item(const QString& name);
    // The check box of every row: the opposite of the first row's ("[..]" title).
    void ToggleAllIncluded();
    // Drag and drop: the entry at `from` goes to the index `to` had before the move.
    void MoveEntry(int from, int to);

signals:
    // The list, the status texts, the caption or the commands changed (the tests wait for it).
    void Changed();

protected:
    // `newFileName` names the window until its document has a file; `statusWidths` are the
    // widths of the status strip's panels, the last of which takes the room left.
    TDocumentForm(TMainForm& frame, const QString& newFileName, const QList<int>& statusWidths);

    // The document's number, its report source and its pricing.
    virtual QString DocumentNumber() const = 0;
    virtual TReportDocument ReportSource() = 0;
    virtual TPricingContext DocumentPricing() const = 0;
    // Decimals of money in the document's currency; raises when the catalogue cannot say.
    virtual int MoneyDecimals(int currency) const = 0;
    virtual void PricingMade() {}
    // The texts of the window's own status panels and the frame's count of entries.
    virtual QStringList OwnStatus() const = 0;
    virtual int EntryCount() const = 0;
    virtual int IncludedCount() const = 0;
    // The frame's total panel while the window is active.
    virtual QString TotalText() const { return {}; }
    // The kind's own menu items; whether the frame's "change position" button is offered.
    virtual void UpdateOwnCommands() = 0;
    virtual bool CanEditPosition() const { return false; }
    // The header dialog: true when confirmed; `priceSettingsChanged` tells whether the currency
    // or the VAT rate changed.
    virtual bool ExecuteHeaderDialog(bool& priceSettingsChanged) = 0;
    virtual void HeaderDone(bool /*confirmed*/, bool /*priceSettingsChanged*/) {}
    // Deferred requests of the kind's own (the header dialog is the window's).
    virtual void Request(int /*message*/) {}
    virtual void CurrentChanged() {}
    // Moves the entry in the document; the window has checked both indices.
    virtual void MoveInDocument(int from, int to) = 0;
    virtual void HeaderClicked(int /*section*/) {}
    virtual void Export(TExportFormat format) = 0;
    virtual TFileResult ReadFile(const QString& path, TOlderVersions older) = 0;
    // The document as its file would hold it now, and back; reading raises on bytes that are no
    // document of the kind.
    virtual QByteArray StoredDocument() = 0;
    virtual void ReadStoredDocument(const QByteArray& bytes) = 0;
    // "Заказ", "Выборка".
    virtual QString KindTitle() const = 0;
    virtual void FileLoaded() {}
    // Saving: the file a chosen path is saved to, whether the number may be saved, the writing,
    // what follows a save, and the texts that differ.
    virtual QString TargetFile(const QString& chosen) const;
    virtual bool NumberAccepted() { return true; }
    virtual TFileResult WriteFile(const QString& path) = 0;
    // A save as, or a save under a new number, wrote the document.
    virtual void NumberSaved() {}
    virtual void DocumentSaved() {}
    virtual QString CloseQuestion() const = 0;
    virtual QString RenameQuestion() const = 0;
    virtual QString MoveFailedText() const = 0;
    // The size a new window would like in the frame.
    virtual QSize PreferredSize() const = 0;

    // The entry list over the kind's model; `firstTextColumn` takes the focus of a selected row,
    // `stretchedColumn` takes the width the others leave.
    void SetUpList(TEntryListModel* model, int firstTextColumn, int stretchedColumn);
    // What the kind shows below the status strip (the list, or the list beside a panel).
    void SetBody(QWidget* body);
    // The "Сервис" menu with the dealer exports.
    void AddServiceMenu();
    // The kind's document menu ("&Заказ", "&Выборка"), opening with the header item.
    QMenu* AddDocumentMenu(const QString& caption, const char* name);
    // "&Удалить позицию" (Ctrl+Delete) for the selected entry.
    QAction* AddDeleteItem(QMenu* menu);
    // A menu item whose shortcut works only within this window.
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys,
                     std::function<void()> command);
    void MakePricingContext();
    void ClearPricingContext();
    void MarkChanged() { State.Saved = false; }
    // The history starts at the document as it is now (after the kind has set it up).
    void StartHistory(bool saved = true);
    // The document changed outside the history (undo or redo) as `bytes` say: it is shown so.
    void ShowStoredDocument(const QByteArray& bytes);
    void Refresh();
    void UpdateStatus();
    void UpdateCaption();
    void Post(int request);
    void SelectRow(int row);
    int SelectedRow() const;
    // The list built anew with the current entry selected and the focus in it.
    void RebuildList();
    bool RunHeaderDialog();
    // Requests that came while a command let events through run now, in their order.
    void RunWaiting();

    TMainForm& Frame;
    TDocumentState State;
    QString CurrencySymbol;
    // A command that lets events through (the recalculation) runs alone; requests posted
    // meanwhile wait for it.
    bool Busy = false;
    // The window locks the file it shows and the file it writes.
    bool LocksFiles = false;
    TEntryListView* List = nullptr;
    TEntryListModel* EntryModel = nullptr;
    QMenu* ServiceMenu = nullptr;
    TDealerExportItems ExportItems;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CurrentRowChanged();
    bool SaveAs(const QString& path);
    bool SaveInPlace();
    bool Write(const QString& path);
    // False only when the user declined to overwrite the target; a failed move keeps the old name.
    bool MoveFile(const QString& target);
    std::unique_ptr<TDocumentLock> LockForWriting(const QString& path);

    QList<QLabel*> StatusPanels;
    int FirstTextColumn = 0;
    int StretchedColumn = 0;
    // Held while the window shows a file of its own, so that no other process changes it meanwhile.
    std::unique_ptr<TDocumentLock> FileLock;
    const TokfCurrencyList* ContextRates = nullptr;
    QList<int> Waiting;
    bool Placed = false;
    TDocumentUndo* Undo = nullptr;
};
