#pragma once

#include <QApplication>

#include "engine/ui/catalog_combo.h"

// Chooses a code as the user does in the dropped-down list; false when the list lacks it.
inline bool Choose(TCatalogCombo* combo, const QString& code)
{
    combo->showPopup();
    const int index = combo->findData(code);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    combo->hidePopup();
    QApplication::processEvents();
    return index >= 0;
}
