#include "windows/order_files_dialog.h"

#include <QFileDialog>

#include "config/start_config.h"
#include "foundation/ui/file_filters.h"
#include "windows/main_form.h"

namespace {
// Order files of both formats: the filter of these dialogs names the older extension only, which
// matched the current one as well where file names had short forms.
const QString OrderFilesFilter = QStringLiteral("Заказ|*.kfo;*.kfo370|Все файлы (*.*)|*.*");
} // namespace

QStringList ChooseOrderFiles(TMainForm& frame, QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Открыть заказ..."));
    dialog.setObjectName(QStringLiteral("OpenOrderDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(DefaultSuffix(QStringLiteral("*.kfo")));
    const QStringList filters = DialogFilters(OrderFilesFilter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDirectory(frame.Settings().OrdersFolder.isEmpty() ? StartConfig().OrdersDir : frame.Settings().OrdersFolder);
    if (!frame.RunFileDialog || !frame.RunFileDialog(dialog))
        return {};
    return dialog.selectedFiles();
}
