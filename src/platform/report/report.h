#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/expr/expression.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_template.h"

class TReportRun;

// A report: a loaded template and what binds it to a document — the variable handler, the
// user-function handler, the before-print hook of objects and the named data sources. Preparing
// lays the template out into pages (TPreparedReport), which previews, printers and PDFs draw.
//
// In expressions, besides the variables and functions of the handlers, a report knows:
//   PAGE, TOTALPAGES (the report is laid out twice when a template uses it), LINE (the row number
//   of the band's data band), DATE, TIME; IIF(condition, then, else); the aggregates SUM, COUNT,
//   MIN, MAX and AVG (report_aggregates.h).
// A variable no handler knows has no value (prints as nothing), as a band printed before its
// data starts must be able to show; an unknown function with arguments is an error.
class TReport
{
public:
    TReport();
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Throws TReportError ("Невозможно открыть файл отчета" when the file cannot be read).
    void LoadFromFile(const QString& fileName);
    // templateName names the template in messages; pictures are looked up in folder.
    void LoadFromText(const QByteArray& xml, const QString& templateName = {}, const QString& folder = {});
    // Throws TError when the file cannot be written.
    void SaveToFile(const QString& fileName) const;
    void SetTemplate(TReportTemplate report, const QString& templateName = {});
    const TReportTemplate& Template() const { return Design; }
    TReportTemplate& Template() { return Design; }
    const QString& TemplateName() const { return Name; }

    // The first object of the template with this name, or nullptr.
    TReportView* FindObject(const QString& name) const;

    // Handlers, installed by whoever binds a document (the report data module). Variable names
    // come as written; function names upper-cased, with their arguments as written, unevaluated:
    // a function evaluates what it needs with Evaluate.
    std::function<bool(const QString& name, TExprValue& value)> OnGetValue;
    std::function<bool(const QString& name, const QStringList& arguments, TExprValue& result)> OnUserFunction;
    // Called for every object about to be placed on a page (a clone of the template's object).
    std::function<void(TReportView& view)> OnBeforePrint;
    // Called at every new page with the number of pages so far; false stops the preparation
    // (TReportCancelled).
    std::function<bool(int pages)> OnProgress;

    // Sources by name (not owned; case-insensitive). A name that is not set is asked of
    // OnFindDataSource; a data band whose source is found nowhere is an error of the run.
    void SetDataSource(const QString& name, TReportDataSource* source);
    TReportDataSource* DataSource(const QString& name) const;
    std::function<TReportDataSource*(const QString& name)> OnFindDataSource;

    // Evaluates an expression in the context of the band being prepared (outside a run: with
    // the handlers only). Throws TExprError and whatever the handlers throw.
    TExprValue Evaluate(const QString& expression);

    // Lays the report out. Throws TReportError naming the template and the place of a fault,
    // TReportCancelled when OnProgress says stop.
    TPreparedReport Prepare();

    // Beyond this many pages a report is taken for a runaway data source.
    static constexpr int MaxPages = 20000;

private:
    friend class TReportRun;

    TReportTemplate Design;
    QString Name;
    QHash<QString, TReportDataSource*> Sources;
    TReportRun* Running = nullptr;
};
