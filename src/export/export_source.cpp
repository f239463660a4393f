/*
 * Sends number and material list to whichever document is set, the order taking precedence; with
 * neither, the number is empty and the list only cleared.
 */
#include "export/export_source.h"

#include "model/mat_list.h"
#include "model/order.h"
#include "model/selection.h"

QString TExportSource::Number() const
{
    if (Order)
        return Order->No;
    if (Selection)
        return Selection->No;
    return {};
}

void TExportSource::BuildMatList(TokfMatList& list) const
{
    list.Clear();
    if (Order)
        Order->BuildMatList(list);
    else if (Selection)
        Selection->BuildMatList(list);
}
