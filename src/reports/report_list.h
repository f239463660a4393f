#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TDatabase;
class TokfOrder;
class TokfOrderSelection;

// The document kinds of the report list (the Report table's Group).
constexpr int OrderReportGroup = 11;
constexpr int SelectionReportGroup = 12;

// An order or a selection to print; exactly one is set.
struct TReportDocument
{
    TokfOrder* Order = nullptr;
    TokfOrderSelection* Selection = nullptr;
    int Group() const { return Selection ? SelectionReportGroup : OrderReportGroup; }
};

// A row of the Report table.
struct TReportEntry
{
    QString Name;
    QString FileName; // "%" + a path inside the report folder, or a full path
    int Default = 0;  // 1: printed by "Печать группы"
    int Copies = 1;
    int Group = OrderReportGroup;
    int Use = 1; // 0: listed only with "Показать все"
};

// The report list's query, one line each, for a document kind.
QStringList ReportListSql(int group, bool showAll);

// The template file a stored FileName names: a leading "%" stands for the report folder, letter
// case and "\" as they were stored on Windows. Empty when the reference climbs out of the report
// folder.
QString ReportTemplatePath(const QString& fileName, const QString& reportDir);

// The rows of the Report table (in table order), of one group or all (group 0).
std::vector<TReportEntry> RegisteredReports(TDatabase& reportDb, int group = 0);

// A template named by its file, by a file of the report folder or by its row in the report list;
// TError when none of them is there.
QString FindReportTemplate(const QString& name, const QString& reportDir, TDatabase& reportDb);
