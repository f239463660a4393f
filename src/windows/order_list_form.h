#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "model/registry_commands.h"
#include "platform/db/ui/data_grid.h"
#include "windows/child_window.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QTabWidget;
class TMainForm;
class TRegistryGridModel;
class TTable;

// The registry grid: Enter opens the order, Ctrl+Delete deletes without asking, Space and a click
// in the check-box column mark a row, Shift with a click or the arrow keys marks a range.
class TOrderListGrid : public TDataGrid
{
    Q_OBJECT
public:
    using TDataGrid::TDataGrid;

signals:
    void EnterPressed();
    void DeletePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TRegistryGridModel* Marks() const;
};

// The order registry window: the registered orders with their marks, the details of the current
// one, and the registry's commands. The main window keeps at most one.
class TOrderListForm : public QWidget, public TChildWindow
{
    Q_OBJECT
public:
    explicit TOrderListForm(TMainForm& frame, QWidget* parent = nullptr);
    ~TOrderListForm() override;

    // The frame's view of the window.
    TChildKind Kind() const override { return TChildKind::Registry; }
    QWidget* Widget() override { return this; }
    void RegistrateOrderItemClick() override;
    void OpenRegisteredOrder() override;
    void DeleteRegisteredOrder() override { DeleteRegOrderItemClick(true); }
    void MoveToArchive() override;
    bool HasMarkedRows() const override;
    void UpdateCommands(TMainForm& frame) override;
    QList<QMenu*> MergedMenus() override;
    void Deferred(int message) override;

    // Commands of the window's menus.
    void DeleteRegOrderItemClick(bool ask);
    void RefreshLinkItemClick();
    void ClearOrderListItemClick();
    void FindOrderItemClick();
    void Sort(TRegistrySort sort);
    // A click on a column title: "[...]" marks or unmarks all, the others sort.
    void TitleClick(int column);
    void UpdateRegistryCommands();
    // The window became the active child.
    void Activate() override;

    // The marked orders in marking order (a new selection takes them) and their unmarking.
    QStringList MarkedOrders() const;
    void ClearMarks();

    // What the window asks of others; tests put scripted ones in their place.
    std::function<void(const QString& path)> OpenOrder;  // an order file into an order window
    std::function<bool(const QString& caption, const QString& label, QString& text)> AskText;

    TTable& Table() const { return *RegistryTableObject; }
    TOrderListGrid* Grid() const { return OrderGrid; }
    TRegistryGridModel* GridModel() const { return Model; }
    QTabWidget* Tabs() const { return PageControl; }
    QLineEdit* Detail(const QString& objectName) const;
    // The window's own menu item by its object name ("RecalcItem").
    QAction* Item(const QString& name) const;

signals:
    // The rows, the marks or the commands changed (the tests wait for it).
    void Changed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    QWidget* CreateDetails();
    void ShowList();
    void OpenRegisteredOrderNow();
    void UpdateDetails();
    void StoreDetail(QLineEdit* edit, const QString& field);
    void StoreDetails();
    QString CurrentNumber() const;
    // The numbers a command works on: the marked rows, or else the current one.
    QStringList ChosenNumbers() const;
    void RemoveRows(TRegistryFiles files, const QString& question);
    void AfterCommand();

    TMainForm& Frame;
    TTable* RegistryTableObject = nullptr;
    bool Placed = false;
    QString DetailsNumber; // the row the details show, where their edits go

    QTabWidget* PageControl = nullptr;
    TOrderListGrid* OrderGrid = nullptr;
    TRegistryGridModel* Model = nullptr;
    QList<QLineEdit*> ReadOnlyDetails;
    QLineEdit* OrderFileEdit = nullptr;
    QLineEdit* NoteEdit = nullptr;

    QMenu* RegistryMenu = nullptr;
    QMenu* SortMenu = nullptr;
    QAction* RegistrateOrderItem = nullptr;
    QAction* OpenRegOrderItem = nullptr;
    QAction* DeleteRegOrderItem = nullptr;
    QAction* MoveToArchiveItem = nullptr;
    QAction* RefreshLinkItem = nullptr;
    QAction* ClearOrderListItem = nullptr;
    QAction* FindOrderItem = nullptr;
    QActionGroup* SortGroup = nullptr;
    QList<QAction*> SortItems;
};
