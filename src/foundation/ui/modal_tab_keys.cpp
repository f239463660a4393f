/*
 * Watches key presses and releases for the whole application. While a modal dialog is active, it
 * takes the Ctrl tab keys aimed at the dialog or any of its children: a press steps the dialog's
 * tab widget forward or back, and both the press and the release are swallowed.
 */
#include "foundation/ui/modal_tab_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

namespace {

bool IsTabKey(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: return true;
    default: return false;
    }
}

// The dialog's tab widget that holds the focus, or else its first one.
QTabWidget* DialogTabs(QWidget* dialog)
{
    for (QWidget* w = QApplication::focusWidget(); w && w != dialog; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    return dialog->findChild<QTabWidget*>();
}

void Step(QTabWidget& tabs, bool forward)
{
    const int count = tabs.count();
    for (int i = 1; i < count; ++i) {
        // Adding count - i keeps the index non-negative: with 4 tabs at index 0, going back with i
        // 1 gives (0 + 3) % 4 = 3. Disabled and hidden tabs are skipped; if no other tab
        // qualifies, the current tab stays.
        const int next = (tabs.currentIndex() + (forward ? i : count - i)) % count;
        if (tabs.isTabEnabled(next) && tabs.isTabVisible(next)) {
            tabs.setCurrentIndex(next);
            return;
        }
    }
}

} // namespace

void TModalTabKeys::Install()
{
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

bool TModalTabKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    QWidget* dialog = QApplication::activeModalWidget();
    auto* target = qobject_cast<QWidget*>(watched);
    if (!dialog || !target || (target != dialog && !dialog->isAncestorOf(target)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsTabKey(*key))
        return false;
    if (type == QEvent::KeyPress)
        if (QTabWidget* tabs = DialogTabs(dialog)) {
            const bool back = key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            Step(*tabs, !back);
        }
    // The release is also eaten, and so is a press when the dialog has no tab widget, so neither
    // reaches the windows behind.
    return true;
}
