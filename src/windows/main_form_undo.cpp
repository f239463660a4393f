// Undo and redo of the active document: one history per document window, the frame's commands
// on whichever is active.
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

#include "foundation/ui/guarded.h"
#include "windows/main_form.h"

namespace {
const QString UndoCaption = QStringLiteral("&Отменить");
const QString RedoCaption = QStringLiteral("&Повторить");

QString StepCaption(const QString& caption, const QString& step)
{
    // An empty step leaves the caption bare; otherwise the step name follows a colon, as in
    // "&Отменить: удаление позиции".
    return step.isEmpty() ? caption : caption + QStringLiteral(": ") + step;
}
} // namespace

void TMainForm::CreateUndoCommands()
{
    // The group holds the documents' undo stacks, and the undo and redo commands act only on its
    // active stack.
    Undo = new QUndoGroup(this);
    UndoItem = Named(new QAction(UndoCaption, this), "UndoItem");
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = Named(new QAction(RedoCaption, this), "RedoItem");
    RedoItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The keys work wherever the focus is in the frame, also while the menu is not merged.
    addAction(UndoItem);
    addAction(RedoItem);
    connect(UndoItem, &QAction::triggered, this, [this] { Guarded([&] { Undo->undo(); }); });
    connect(RedoItem, &QAction::triggered, this, [this] { Guarded([&] { Undo->redo(); }); });

    UndoBut = AddButton(OrderToolBar, "UndoBut", TIcon::Undo, QStringLiteral("Отменить"));
    RedoBut = AddButton(OrderToolBar, "RedoBut", TIcon::Redo, QStringLiteral("Повторить"));
    // The separator goes before the Undo button, so it divides the undo and redo buttons from the
    // toolbar's earlier buttons.
    OrderToolBar->insertSeparator(UndoBut);
    // The buttons only trigger the menu actions, so both ways run the same guarded undo and redo.
    connect(UndoBut, &QAction::triggered, UndoItem, &QAction::trigger);
    connect(RedoBut, &QAction::triggered, RedoItem, &QAction::trigger);

    // This menu stands in when the active child offers no edit menu of its own.
    OwnEditMenu = new QMenu(QStringLiteral("&Редактировать"), this);
    OwnEditMenu->setObjectName(QStringLiteral("FrameEditMenu"));

    // Any change of availability, step text or active stack refreshes the captions and enabled
    // states.
    for (auto signal : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged})
        connect(Undo, signal, this, &TMainForm::UpdateUndoCommands);
    for (auto signal : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged})
        connect(Undo, signal, this, &TMainForm::UpdateUndoCommands);
    connect(Undo, &QUndoGroup::activeStackChanged, this, &TMainForm::UpdateUndoCommands);
    // Sets the initial state; with no active stack yet, both commands start disabled.
    UpdateUndoCommands();
}

void TMainForm::UpdateUndoCommands()
{
    // The texts are taken only while the step is possible, so a disabled command shows its bare
    // caption.
    const QString undoText = Undo->canUndo() ? Undo->undoText() : QString();
    const QString redoText = Undo->canRedo() ? Undo->redoText() : QString();
    UndoItem->setEnabled(Undo->canUndo());
    RedoItem->setEnabled(Undo->canRedo());
    UndoItem->setText(StepCaption(UndoCaption, undoText));
    RedoItem->setText(StepCaption(RedoCaption, redoText));
    UndoBut->setEnabled(Undo->canUndo());
    RedoBut->setEnabled(Undo->canRedo());
    UndoBut->setToolTip(StepCaption(QStringLiteral("Отменить"), undoText));
    RedoBut->setToolTip(StepCaption(QStringLiteral("Повторить"), redoText));
}

void TMainForm::MergeUndoItems(TChildWindow* child)
{
    QUndoStack* history = child ? child->UndoStack() : nullptr;
    // A missing child or history leaves the group with no active stack, which disables both
    // commands.
    Undo->setActiveStack(history);
    // The frame's own edit menu is emptied and taken off the menu bar on each switch, so no
    // earlier child's menu state is left behind.
    for (QMenu* menu : {OwnEditMenu}) {
        menu->clear();
        menuBar()->removeAction(menu->menuAction());
    }
    if (!history)
        return;
    // If several merged menus carry this title, the last one found is used.
    QMenu* edit = nullptr;
    for (QMenu* menu : child->MergedMenus())
        if (menu->title() == QStringLiteral("&Редактировать"))
            edit = menu;
    if (!edit) {
        edit = OwnEditMenu;
        // The frame's menu goes just before the setup menu, and its action is recorded with the
        // other merged menu actions.
        menuBar()->insertMenu(SetupMenu->menuAction(), edit);
        MergedMenuActions << edit->menuAction();
    }
    // The contains check keeps undo and redo from being inserted twice into a child menu that
    // keeps them between activations.
    if (!edit->actions().contains(UndoItem)) {
        // On an empty menu, first is null and the two items are simply appended; the separator is
        // added only when other items follow them.
        QAction* first = edit->actions().value(0);
        edit->insertAction(first, UndoItem);
        edit->insertAction(first, RedoItem);
        if (first)
            edit->insertSeparator(first);
    }
}
