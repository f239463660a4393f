#pragma once

#include <QString>

// The three dealer formats: two fixed-width text requests and the XML request.
enum class TExportFormat { Tbm, Vorne, Xml };

// The dealer's name as the dialogs and messages show it: "ТБМ Навигатор", "Ворне Бела", "XML".
QString ExportFormatName(TExportFormat format);
// ".txt" for the text requests, ".xml".
QString ExportExtension(TExportFormat format);
// The per-user registry key that remembers the previous request of the format.
QString RememberedKey(TExportFormat format);

// The proposed export file: folder + "Z" + firm code + the request number with at least four
// digits + extension (firm code 0000 and request 12 give Z00000012.txt).
QString ExportFileName(const QString& folder, const QString& firmId, int orderNo, TExportFormat format);
