#pragma once

#include <functional>

#include "export/export_format.h"

class QAction;
class QMenu;
class QWidget;
class TokfOrder;
class TokfOrderSelection;

// The dealer export commands of the order and selection windows' "Сервис" menu. They are kept
// out of sight unless the settings show them, and the whole "Сервис" menu with them.
struct TDealerExportItems
{
    QMenu* ServiceMenu = nullptr;
    QAction* ExportTBMItem = nullptr;
    QAction* ExportVorneItem = nullptr;
    QAction* ExportXMLItem = nullptr;
};

// Adds "Экспорт в специальном формате" with the three formats to the window's "Сервис" menu;
// `run` is called with the format of the command chosen.
TDealerExportItems AddDealerExportItems(QMenu& serviceMenu, const std::function<void(TExportFormat)>& run);

// Shows or hides the commands after the setting and enables them when the document has a
// position included in the calculation; the windows call it whenever they update their commands.
void UpdateDealerExportItems(const TDealerExportItems& items, bool anyIncluded);

// The export commands: with at least one included position, the question of the format, then,
// when the setting asks for it and positions are left out, the question of the incomplete
// document; then the format's dialog. True when the dialog was confirmed.
bool RunDealerExport(TExportFormat format, const TokfOrder& order, QWidget* parent);
bool RunDealerExport(TExportFormat format, const TokfOrderSelection& selection, QWidget* parent);
