#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "export/ui/dealer_exports.h"
#include "windows/child_window.h"

class QAction;
class QLabel;
class QMenu;
class TEntryListView;
class TMainForm;
class TOrderListForm;
class TokfOrderSelection;
class TSelectionListModel;

// The state of a selection window besides its selection.
struct TSelectionWindowState
{
    QString FileName;        // full path; "NewSel.kfs370" until the selection has a file
    bool IsNewSelection = true;
    bool Saved = true;       // no change since the last save or load
    int CurrentIndex = -1;
    QString SavedNumber;     // the number at the last save or load: a new one renames the file
};

// The child window in which one selection is put together: positions of order files, taken in
// from chosen files or from the orders marked in the registry, with their included flags, order,
// header and file.
class TOrderSelectionForm : public QWidget, public TChildWindow
{
    Q_OBJECT
public:
    // `source` is the registry window whose marked orders the new selection takes, or null.
    explicit TOrderSelectionForm(TMainForm& frame, TOrderListForm* source = nullptr, QWidget* parent = nullptr);
    ~TOrderSelectionForm() override;

    // The frame's view of the window.
    TChildKind Kind() const override { return TChildKind::Selection; }
    QWidget* Widget() override { return this; }
    bool LoadFile(const QString& path) override { return LoadSelectionFile(path); }
    bool IsNew() const override { return State.IsNewSelection; }
    QString ProposedFileName() const override;
    QString FileName() const override { return State.FileName; }
    bool IsModified() const override { return !State.Saved; }
    QByteArray DocumentBytes() override;
    QString DocumentTitle() const override;
    bool RestoreDocument(const QByteArray& bytes, const QString& fileName, bool isNew) override;
    bool SaveDocument(const QString& path) override { return SaveSelection(path); }
    void PropertyItemClick() override;
    void NewPosItemClick() override { AddOrderItemClick(); }
    void DeletePosItemClick() override;
    // The report list for the document ("Печать").
    void Print() override;
    // Its templates, each previewed at once, and the report list.
    void FillPrintMenu(QMenu& menu) override;
    void UpdateCommands(TMainForm& frame) override;
    QList<QMenu*> MergedMenus() override;
    void Deferred(int message) override;
    // The window became the active child: its pricing context is put in force.
    void Activate() override;

    bool LoadSelectionFile(const QString& path);
    // Saves to `path` (save as) or to the window's file; false when nothing was saved.
    bool SaveSelection(const QString& path);

    // Commands of the window's menus.
    void AddOrderItemClick();
    void AddOrderFiles(const QStringList& paths);
    // The orders marked in the registry window the selection was asked from.
    void AddMarkedOrders();
    void RefreshSelectionItemClick();
    void SortOrderItemClick();
    void SortPosItemClick();
    void SortNameItemClick();
    void SortFileNameItemClick();
    // The check box of every row: the opposite of the first row's ("[..]" title).
    void ToggleAllIncluded();
    // Drag and drop: the entry at `from` goes to the index `to` had before the move.
    void MoveEntry(int from, int to);

    TokfOrderSelection& Selection() { return *SelectionObject; }
    const TSelectionWindowState& WindowState() const { return State; }
    TEntryListView* ListView() const { return List; }
    TSelectionListModel* ListModel() const { return Model; }
    QString StatusText(int panel) const;
    bool HasSource() const { return !Source.isNull(); }
    // The window's own menu item by its object name ("RecalcItem").
    QAction* Item(const QString& name) const;

    // What the commands ask of others; tests put scripted ones in their place. The header
    // dialog reports whether the price settings changed; the file dialogs return the chosen
    // paths, none when cancelled.
    std::function<bool(TokfOrderSelection&, bool& priceSettingsChanged)> HeaderDialog;
    std::function<QStringList()> ChooseOrderFiles;
    std::function<QString(const QString& proposedName)> ChooseSaveFile;

signals:
    // The list, the status texts, the caption or the commands changed (the tests wait for it).
    void Changed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateMenus();
    void CreateList();
    void FitColumns();
    void SelectRow(int row);
    void CurrentRowChanged();
    int SelectedRow() const;
    void TouchedEntries(const QList<int>& touched, int rowsBefore);
    void Sorted();
    void MakePricingContext();
    void ClearPricingContext();
    void MarkChanged() { State.Saved = false; }
    void UpdateStatus();
    void UpdateCaption();
    void Refresh();
    bool MoveSelectionFile(const QString& target);

    TMainForm& Frame;
    std::unique_ptr<TokfOrderSelection> SelectionObject;
    TSelectionWindowState State;
    // The registry window the selection was asked from, until its marked orders are taken in.
    QPointer<TOrderListForm> Source;
    bool Placed = false;

    QList<QLabel*> StatusPanels;
    TEntryListView* List = nullptr;
    TSelectionListModel* Model = nullptr;

    QMenu* SelectionMenu = nullptr;
    QMenu* ServiceMenu = nullptr;
    TDealerExportItems ExportItems;
    QAction* PropertyItem = nullptr;
    QAction* AddOrderItem = nullptr;
    QAction* DeletePosItem = nullptr;
    QAction* RefreshSelectionItem = nullptr;
    QList<QAction*> SortItems;
};

// A selection window with the application's header dialog and file dialogs.
TOrderSelectionForm* NewOrderSelectionForm(TMainForm& frame, TChildWindow* source);
