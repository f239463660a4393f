#pragma once

#include <QString>

#include "platform/report/report.h"
#include "reports/report_list.h"

class TDM_Report;

// One run of a template for a document: the report data module is bound to the document and the
// loaded template while the run lives, and released when it ends. The prepared pages draw the
// document's positions: print or save them before the run ends.
class TDocumentReport
{
public:
    TDocumentReport(TDM_Report& module, const TReportDocument& document);
    ~TDocumentReport();
    TDocumentReport(const TDocumentReport&) = delete;
    TDocumentReport& operator=(const TDocumentReport&) = delete;

    // Loads the template and binds it. Throws TReportError / TError.
    void Load(const QString& templateFile);
    TReport& Report() { return Template; }

private:
    TDM_Report& Module;
    TReport Template;
};

// "Ошибка подготовки отчета" and the error's text in brackets, as the report list shows it.
QString ReportPreparationError(const QString& detail);
