/*
 * Adds a named menu item whose command runs through Guarded. The item's shortcut can be limited to
 * one window.
 */
#include "windows/command_items.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "foundation/ui/guarded.h"

QAction* AddCommandItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                        std::function<void()> command, QWidget* shortcutOwner)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        if (shortcutOwner) {
            // This context only works once the action belongs to a widget, so the owner gets the
            // action and the keys act while focus is inside it.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            shortcutOwner->addAction(action);
        }
    }
    // The menu is the connection's context, so the command is dropped when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [command = std::move(command)] { Guarded(command); });
    return action;
}
