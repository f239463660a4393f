#pragma once

// Requests posted to a window and run after the current event, numbered as the ancestor's
// window messages so that logs and notes can name them the same way.
enum TWindowRequest : int {
    WM_HEADERDIALOG = 1424,         // order and selection windows: open the header dialog
    WM_SHOWNOTES = 1425,            // order window: the loaded order has notes (no action)
    WM_OPENREGISTRY = 1426,         // main window: open the order registry window
    WM_RECALCULATE = 1429,          // order window: recalculate, with its confirmation
    WM_CURRENCYDIALOG = 1430,       // main window: currency-rate dialog
    WM_ADDMARKEDORDERS = 1431,      // selection window: add the orders marked in the registry
    WM_OPENREGISTEREDORDER = 1433,  // registry window: open the current registered order
    WM_PRESENTATION = 1523,         // main window: presentation window
    WM_NEWSPANEL = 1524,            // main window: refresh the news panel and start its timer
};
