// The selection window as the application makes it: the header dialog and the frame's file
// dialogs behind the window's commands.
#include <QFileDialog>

#include "foundation/ui/file_filters.h"
#include "foundation/wait_guard.h"
#include "windows/main_form.h"
#include "windows/order_files_dialog.h"
#include "windows/order_list_form.h"
#include "windows/order_selection_form.h"
#include "windows/selection_prop_dlg.h"

TOrderSelectionForm* NewOrderSelectionForm(TMainForm& frame, TChildWindow* source)
{
    // Any child that is not a registry window, or none, becomes a null source, and the selection
    // then takes in no marked orders.
    auto* form = new TOrderSelectionForm(frame, dynamic_cast<TOrderListForm*>(source));
    form->HeaderDialog = [form](TokfOrderSelection& selection, bool& priceSettingsChanged) {
        std::unique_ptr<TSelectionPropDlg> dialog;
        {
            TWaitGuard wait;
            // The wait cursor covers only building the dialog; the guard ends before Execute, so
            // the user works in the dialog with the normal cursor.
            dialog = std::make_unique<TSelectionPropDlg>(form);
        }
        return dialog->Execute(selection, priceSettingsChanged);
    };
    form->ChooseOrderFiles = [form, &frame] { return ChooseOrderFiles(frame, form); };
    // The save dialog opens in the frame's selections folder with the proposed name selected. It
    // returns an empty path when the frame has no RunFileDialog, when the dialog is cancelled, or
    // when nothing is chosen, and SaveSelection then stops without saving.
    form->ChooseSaveFile = [form, &frame](const QString& proposedName) -> QString {
        const QStringList filters = DialogFilters(SaveSelectionFilter);
        QFileDialog dialog(form, QStringLiteral("Сохранить выборку..."));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(DefaultSuffix(QStringLiteral("*.kfs370")));
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.first());
        dialog.setDirectory(frame.Settings().SelectionsFolder);
        dialog.selectFile(proposedName);
        if (!frame.RunFileDialog || !frame.RunFileDialog(dialog) || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    };
    return form;
}
