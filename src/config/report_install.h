#pragma once

#include <QString>
#include <QStringList>

class TDatabase;

// Copies the templates listed in folder/reports.csv (Name, FileName, Default, Copies, Group, USE;
// FileName relative to the folder) and the pictures beside them into the report folder, and
// registers in the Report table every template it does not name yet (as "%" + the file name).
// A file already in the report folder is left as it is: the user may have edited it. Returns what
// was done; raises TError when the list cannot be read or a file cannot be copied.
QStringList InstallReportTemplates(const QString& folder, const QString& reportDir, TDatabase& reportDb);

// Copies the picture that the settings file names as the reports' logo from the templates' folder
// into the catalogue folder, where printing looks for it, unless one is there already. Nothing
// happens when no logo is named, the name is a full path, or the folder has no such picture.
QStringList InstallReportLogo(const QString& folder, const QString& settingsFile, const QString& catalogDir);

// The shipped templates (data/reports of the source tree, or share/diravir/reports of an
// installation); empty when not found.
QString ShippedReportsDir();
