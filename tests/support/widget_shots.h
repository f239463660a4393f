#pragma once

#include <QApplication>
#include <QWidget>

#include "support/shots.h"

// Shows the widget when it is hidden, lets it paint, and saves what it shows (see shots.h).
inline void Shot(QWidget& widget, const QString& name)
{
    if (!widget.isVisible())
        widget.show();
    QApplication::processEvents();
    SaveShot(widget.grab().toImage(), name);
}
