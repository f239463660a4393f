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

// The order window with the application's dialogs for its header and positions.
class TOrderForm;
TOrderForm* NewOrderForm(TMainForm& frame);
