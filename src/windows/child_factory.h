#pragma once

#include "windows/child_window.h"

// The application's child windows. The selection window has no window of its own yet: its
// commands say so and create nothing.
class TAppChildFactory : public TChildFactory
{
public:
    TChildWindow* NewOrderWindow(TMainForm& frame) override;
    TChildWindow* NewSelectionWindow(TMainForm& frame, TChildWindow* source) override;
    TChildWindow* NewRegistryWindow(TMainForm& frame) override;
    bool Offers(TChildKind kind) const override { return kind != TChildKind::Selection; }
};

// The order window with the application's dialogs for its header and positions.
class TOrderForm;
TOrderForm* NewOrderForm(TMainForm& frame);
