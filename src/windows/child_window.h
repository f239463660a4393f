#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMenu;
class QUndoStack;
class QWidget;
class TMainForm;

enum class TChildKind { Order, Selection, Registry };

// The frame's items and tool bar buttons the active child enables; what it does not offer is
// disabled.
struct TChildCommands
{
    bool Save = false; // "Сохранить", "Сохранить все" and the save button
    bool SaveAs = false;
    bool Print = false;
    // The order tool bar.
    bool Header = false;
    bool NewPosition = false;
    bool EditPosition = false;
    bool DeletePosition = false;
    // The registry tool bar.
    bool Register = false;
    bool OpenRegistered = false;
    bool DeleteRegistered = false;
    bool MoveToArchive = false;
};

// What the main window asks of its child windows (the order, selection and order registry
// windows). Each command does nothing by default, so a child implements only what its kind has.
class TChildWindow
{
public:
    virtual ~TChildWindow() = default;

    virtual TChildKind Kind() const = 0;
    // The widget shown in the frame's child area; the frame wraps it in a sub-window and deletes
    // it when the sub-window closes. The widget's closeEvent may refuse (the save question).
    virtual QWidget* Widget() = 0;

    // Documents: order and selection windows.
    virtual bool LoadFile(const QString& /*path*/) { return false; }
    virtual bool IsNew() const { return false; }
    virtual QString ProposedFileName() const { return {}; }
    virtual QString FileName() const { return {}; }
    // Saves to `path`, or to the document's own file when `path` is empty; true when saved.
    virtual bool SaveDocument(const QString& /*path*/) { return false; }
    // Changes not saved yet.
    virtual bool IsModified() const { return false; }
    // The document as its file would hold it now (empty for windows without a document).
    virtual QByteArray DocumentBytes() { return {}; }
    // How the user knows the document: "Заказ 1207", "Выборка 12".
    virtual QString DocumentTitle() const { return {}; }
    // Shows a document recovered after a crash: its bytes, under its own file name, as changed.
    // False (after saying why) when the bytes cannot be read.
    virtual bool RestoreDocument(const QByteArray& /*bytes*/, const QString& /*fileName*/, bool /*isNew*/)
    {
        return false;
    }
    // The document's undo history, which the frame's undo and redo commands work on.
    virtual QUndoStack* UndoStack() { return nullptr; }

    // The order tool bar and the print button.
    virtual void PropertyItemClick() {}
    virtual void NewPosItemClick() {}
    virtual void EditPosition() {}
    virtual void DeletePosItemClick() {}
    virtual void Print() {}
    // Entries of the print button's drop-down; an empty menu is not shown.
    virtual void FillPrintMenu(QMenu& /*menu*/) {}

    // The registry tool bar.
    virtual void RegistrateOrderItemClick() {}
    virtual void OpenRegisteredOrder() {}
    virtual void DeleteRegisteredOrder() {}
    virtual void MoveToArchive() {}
    // Rows marked in the registry, the source of a new selection.
    virtual bool HasMarkedRows() const { return false; }

    // The window became the active child: documents put their pricing context in force.
    virtual void Activate() {}
    // Sets the frame's save items, print button and this kind's tool bar buttons.
    virtual void UpdateCommands(TMainForm& /*frame*/) {}
    // Menus inserted between "&Файл" and "&Установки" while this child is active.
    virtual QList<QMenu*> MergedMenus() { return {}; }
    // Deferred requests posted to this window (TWindowRequest: header dialog, recalculate, ...).
    virtual void Deferred(int /*message*/) {}
};

// Creates the child windows; supplied by the application, so the frame does not depend on the
// windows that live in it. A null result means the window could not be created.
class TChildFactory
{
public:
    virtual ~TChildFactory() = default;
    virtual TChildWindow* NewOrderWindow(TMainForm& frame) = 0;
    // `source` is the registry window whose marked orders start the selection, or null.
    virtual TChildWindow* NewSelectionWindow(TMainForm& frame, TChildWindow* source) = 0;
    virtual TChildWindow* NewRegistryWindow(TMainForm& frame) = 0;
    // Whether windows of the kind exist at all; automatic openings skip a kind that does not.
    virtual bool Offers(TChildKind /*kind*/) const { return true; }
};
