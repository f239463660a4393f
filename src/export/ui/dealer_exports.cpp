/*
 * Builds the dealer export submenu of a window's "Сервис" menu, keeps its commands in step with
 * the settings and the document, and runs an export after its confirmation questions.
 * AddDealerExportItems creates the three actions and returns them in a TDealerExportItems, which
 * the window later passes to UpdateDealerExportItems. The actions only forward their format to the
 * window's `run`. Both RunDealerExport overloads share Confirmed and RunDialog and differ only in
 * the counts they pass and the wording of the incomplete-document question.
 */
#include "export/ui/dealer_exports.h"

#include <QAction>
#include <QMenu>

#include "config/setup.h"
#include "export/export_source.h"
#include "export/ui/export_dlg.h"
#include "foundation/messages.h"
#include "model/order.h"
#include "model/selection.h"

namespace {

// Without loaded settings the commands stay hidden; only a setup that asks for them shows them.
bool ShowExports() { return HasSetup() && Setup().ShowDealerExports; }

// The questions both windows ask before the dialog; `partQuestion` is the incomplete-document one.
bool Confirmed(TExportFormat format, int included, int all, const QString& partQuestion)
{
    // With nothing included this returns false before any question, so the user sees no dialog at
    // all.
    if (included <= 0)
        return false;
    if (!ShowConfirm(QStringLiteral("Экспортировать данные в формат \"%1\"?").arg(ExportFormatName(format))))
        return false;
    // Without settings the incomplete-document question is asked by default.
    const bool alert = !HasSetup() || Setup().AlertIfNotFull;
    // E.g. 3 of 5 positions included with the alert on asks `partQuestion`; 5 of 5, or the alert
    // off, returns true after the format question alone.
    return !(alert && included < all) || ShowConfirm(partQuestion);
}

bool RunDialog(TExportFormat format, const TExportSource& source, QWidget* parent)
{
    TExportDlg dialog(format, parent);
    return dialog.Execute(source);
}

} // namespace

TDealerExportItems AddDealerExportItems(QMenu& serviceMenu, const std::function<void(TExportFormat)>& run)
{
    TDealerExportItems items;
    items.ServiceMenu = &serviceMenu;
    QMenu* exports = serviceMenu.addMenu(QStringLiteral("Экспорт в специальном формате"));
    exports->setObjectName(QStringLiteral("ExportMenu"));
    // The lambda copies `run` and the format, so the connection does not depend on the caller's
    // std::function, and it is tied to `exports`, so it goes when the menu does.
    const auto add = [&](const char* name, const QString& caption, TExportFormat format) {
        QAction* item = exports->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        QObject::connect(item, &QAction::triggered, exports, [run, format] { run(format); });
        return item;
    };
    items.ExportTBMItem = add("ExportTBMItem", QStringLiteral("Формат \"ТБМ Навигатор\""), TExportFormat::Tbm);
    items.ExportVorneItem = add("ExportVorneItem", QStringLiteral("Формат \"ВорнеБела\""), TExportFormat::Vorne);
    items.ExportXMLItem = add("ExportXMLItem", QStringLiteral("Формат XML"), TExportFormat::Xml);
    // The commands start disabled until the window reports an included position; visibility
    // already follows the setting.
    UpdateDealerExportItems(items, false);
    return items;
}

void UpdateDealerExportItems(const TDealerExportItems& items, bool anyIncluded)
{
    const bool shown = ShowExports();
    // Null actions are skipped, so a default-constructed TDealerExportItems can be passed safely.
    for (QAction* item : {items.ExportTBMItem, items.ExportVorneItem, items.ExportXMLItem}) {
        if (!item)
            continue;
        item->setVisible(shown);
        item->setEnabled(shown && anyIncluded);
    }
    if (items.ServiceMenu)
        items.ServiceMenu->menuAction()->setVisible(shown);
}

bool RunDealerExport(TExportFormat format, const TokfOrder& order, QWidget* parent)
{
    // The order compares its included count with its position count; the selection overload below
    // uses its own Count.
    if (!Confirmed(format, order.CountIncluded(), order.PositionCount(),
                   QStringLiteral("Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?")))
        return false;
    return RunDialog(format, TExportSource(&order), parent);
}

bool RunDealerExport(TExportFormat format, const TokfOrderSelection& selection, QWidget* parent)
{
    if (!Confirmed(format, selection.CountIncluded(), selection.Count(),
                   QStringLiteral("Выборка включена в расчет не полностью!\r\nПродолжать работу с частью позиций?")))
        return false;
    return RunDialog(format, TExportSource(&selection), parent);
}
