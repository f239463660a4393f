#include "windows/child_factory.h"

#include "foundation/messages.h"
#include "foundation/ui/wait_guard.h"
#include "windows/main_form.h"
#include "windows/order_list_form.h"
#include "windows/order_selection_form.h"

TChildWindow* TAppChildFactory::NewOrderWindow(TMainForm&)
{
    ShowInformation(QStringLiteral("Ввод заказов пока недоступен в этой версии программы."));
    return nullptr;
}

TChildWindow* TAppChildFactory::NewSelectionWindow(TMainForm& frame, TChildWindow* source)
{
    return NewOrderSelectionForm(frame, source);
}

TChildWindow* TAppChildFactory::NewRegistryWindow(TMainForm& frame)
{
    auto* form = new TOrderListForm(frame);
    // A registered order opens in an order window of its own, also when one shows it already.
    form->OpenOrder = [this, &frame](const QString& path) {
        TChildWindow* child = NewOrderWindow(frame);
        if (!child)
            return;
        frame.AddChild(child);
        child->LoadFile(path);
    };
    return form;
}
