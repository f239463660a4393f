#include "windows/child_factory.h"

#include <QApplication>

#include "foundation/messages.h"
#include "foundation/ui/wait_guard.h"
#include "windows/order_form.h"
#include "windows/order_prop_dlg.h"

TOrderForm* NewOrderForm(TMainForm& frame)
{
    auto* form = new TOrderForm(frame);
    form->HeaderDialog = [form](TokfOrder& order, bool& priceSettingsChanged) {
        std::unique_ptr<TOrderPropDlg> dialog;
        {
            TWaitGuard wait;
            dialog = std::make_unique<TOrderPropDlg>(form);
        }
        return dialog->Execute(order, priceSettingsChanged);
    };
    return form;
}

TChildWindow* TAppChildFactory::NewOrderWindow(TMainForm& frame) { return NewOrderForm(frame); }

TChildWindow* TAppChildFactory::NewSelectionWindow(TMainForm&, TChildWindow*)
{
    ShowInformation(QStringLiteral("Выборки пока недоступны в этой версии программы."));
    return nullptr;
}

TChildWindow* TAppChildFactory::NewRegistryWindow(TMainForm&)
{
    ShowInformation(QStringLiteral("Реестр заказов пока недоступен в этой версии программы."));
    return nullptr;
}
