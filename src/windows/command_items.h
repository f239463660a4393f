#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// A menu item of a child window, found by its object name. A failure of its command is shown in
// an error box. With `shortcutOwner`, the shortcut works only within that window: another child
// of the frame may use the same keys for its own item.
QAction* AddCommandItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                        std::function<void()> command, QWidget* shortcutOwner = nullptr);
