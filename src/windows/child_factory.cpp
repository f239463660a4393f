/*
 * Creates the application's child windows and fills each form's dialog hooks with callbacks. Each
 * call of a hook builds a new dialog through MakeDialog, runs it and destroys it. The wait cursor
 * shows only while the dialog is constructed. The registry window opens orders by handing the path
 * back to the frame.
 */
#include "windows/child_factory.h"

#include <QApplication>

#include "engine/ui/set_furn_dlg.h"
#include "foundation/wait_guard.h"
#include "windows/main_form.h"
#include "windows/order_files_dialog.h"
#include "windows/order_form.h"
#include "windows/order_list_form.h"
#include "windows/order_prop_dlg.h"
#include "windows/order_selection_form.h"
#include "windows/selection_prop_dlg.h"
#include "windows/simple_pos_prop_dlg.h"

namespace {
// A dialog made for one run, with the hourglass while it is built.
template <typename TDialog, typename... TArgs>
std::unique_ptr<TDialog> MakeDialog(TArgs&&... args)
{
    // The guard ends at return, so the cursor covers construction but not the Execute that
    // follows.
    TWaitGuard wait;
    return std::make_unique<TDialog>(std::forward<TArgs>(args)...);
}
} // namespace

TOrderForm* NewOrderForm(TMainForm& frame)
{
    auto* form = new TOrderForm(frame);
    form->HeaderDialog = [form](TokfOrder& order, bool& priceSettingsChanged) {
        // The dialog is parented to the form and owned by the temporary pointer, which destroys it
        // when the statement ends, after Execute returns.
        return MakeDialog<TOrderPropDlg>(form)->Execute(order, priceSettingsChanged);
    };
    form->PositionDialog = [form](TokfConstruction& position) {
        return MakeDialog<TSimplePosPropDlg>(form)->Execute(&position);
    };
    form->FittingsDialog = [form](TokfConstruction& position) {
        return MakeDialog<TSetFurnDlg>(form)->Execute(&position);
    };
    return form;
}

TOrderSelectionForm* NewOrderSelectionForm(TMainForm& frame, TChildWindow* source)
{
    // dynamic_cast yields null when source is null or is no registry window, and the form then
    // gets null.
    auto* form = new TOrderSelectionForm(frame, dynamic_cast<TOrderListForm*>(source));
    form->HeaderDialog = [form](TokfOrderSelection& selection, bool& priceSettingsChanged) {
        return MakeDialog<TSelectionPropDlg>(form)->Execute(selection, priceSettingsChanged);
    };
    // frame is captured by reference, so the callback must not outlive the frame.
    form->ChooseOrderFiles = [form, &frame] { return ChooseOrderFiles(frame, form); };
    return form;
}

TChildWindow* TAppChildFactory::NewOrderWindow(TMainForm& frame) { return NewOrderForm(frame); }

TChildWindow* TAppChildFactory::NewSelectionWindow(TMainForm& frame, TChildWindow* source)
{
    return NewOrderSelectionForm(frame, source);
}

TChildWindow* TAppChildFactory::NewRegistryWindow(TMainForm& frame)
{
    auto* form = new TOrderListForm(frame);
    // The path goes to the frame as an order document, and the frame decides which window shows
    // it.
    form->OpenOrder = [&frame](const QString& path) { frame.OpenDocument(TChildKind::Order, path); };
    return form;
}
