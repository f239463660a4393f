#pragma once

#include "windows/child_window.h"

// The application's child windows: the order, selection and order registry windows with the
// application's dialogs.
class TAppChildFactory : public TChildFactory
{
public:
    TChildWindow* NewOrderWindow(TMainForm& frame) override;
    TChildWindow* NewSelectionWindow(TMainForm& frame, TChildWindow* source) override;
    TChildWindow* NewRegistryWindow(TMainForm& frame) override;
};

class TOrderForm;
class TOrderSelectionForm;
// The order window with the application's dialogs for its header and positions.
TOrderForm* NewOrderForm(TMainForm& frame);
// The selection window with the application's header dialog and order files dialog; `source` is
// the registry window whose marked orders it takes, or null.
TOrderSelectionForm* NewOrderSelectionForm(TMainForm& frame, TChildWindow* source);
