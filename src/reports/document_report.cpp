/*
 * Ties one template run to the module: the constructor points it at the selection if there is one,
 * else at the order, Load binds the loaded template, and the destructor releases everything.
 */
#include "reports/document_report.h"

#include "reports/dm_report.h"

TDocumentReport::TDocumentReport(TDM_Report& module, const TReportDocument& document) : Module(module)
{
    if (document.Selection)
        Module.SetReportObject(document.Selection);
    else
        Module.SetReportObject(document.Order);
}

TDocumentReport::~TDocumentReport() { Module.ReleaseReport(); }

void TDocumentReport::Load(const QString& templateFile)
{
    Template.LoadFromFile(templateFile);
    Module.BindReport(Template);
}

QString ReportPreparationError(const QString& detail)
{
    return QStringLiteral("Ошибка подготовки отчета\r\n[%1]").arg(detail);
}
