/*
 * Sizes and moves a child's MDI sub-window on first showing and writes the child's window state
 * into the setup.
 */
#include "windows/child_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "config/setup.h"

void PlaceInFrameCorner(QWidget& child, QSize preferred)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(child.parentWidget());
    if (!sub || !sub->mdiArea() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = sub->mdiArea()->viewport()->size();
    // Preferred 1200x900 in a 1000x700 viewport gives 1000x700; preferred 300x200 grows to the
    // 400x300 minimum, which also wins over a smaller viewport.
    sub->resize(preferred.boundedTo(room).expandedTo(QSize(400, 300)));
    sub->move(0, 0);
}

void StoreChildWindowState(const QWidget& child)
{
    // Nothing is stored for a hidden child or when no setup is loaded.
    if (!child.isVisible() || !HasSetup())
        return;
    const QWidget* sub = child.parentWidget() ? child.parentWidget() : &child;
    Setup().OrderWinState = sub->isMaximized() ? wsMaximized : sub->isMinimized() ? wsMinimized : wsNormal;
}
