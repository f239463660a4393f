#pragma once

#include <QObject>

// While a modal dialog is up, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp belong to it: they
// move between its tabs and never reach the windows behind it. (The MDI area switches its child
// windows on Ctrl+Tab pressed in any widget below it, a dialog parented to a child window
// included, and the dialog's window then comes back hidden behind another.)
class TModalTabKeys : public QObject
{
public:
    using QObject::QObject;
    // Installs the filter as the application's first, again if it was installed before.
    void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
