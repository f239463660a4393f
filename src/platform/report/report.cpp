/*
 * Loads, saves and holds a report template, keeps the named data sources, and prepares the report
 * by running TReportRun over the template. When any text mentions TOTALPAGES, Prepare lays the
 * report out twice: a first run only counts pages and the second, which builds the result, gets
 * that count. Evaluate goes through the run in progress when Running is set, and through a
 * temporary run otherwise.
 */
#include "platform/report/report.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/report/report_error.h"
#include "platform/report/report_run.h"
#include "platform/report/report_xml.h"

namespace {

bool UsesTotalPages(const TReportTemplate& design)
{
    // A case-insensitive text search over band conditions, object texts and object conditions; a
    // mention anywhere, even inside quoted text, triggers the counting run.
    const auto mentions = [](const QString& text) { return text.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive); };
    for (const TReportPage& page : design.Pages)
        for (const TReportBand& band : page.Bands) {
            if (mentions(band.PrintIf))
                return true;
            for (const auto& view : band.Objects)
                if (mentions(view->Text()) || mentions(view->PrintIf))
                    return true;
        }
    return false;
}

} // namespace

TReport::TReport() = default;
TReport::~TReport() = default;

void TReport::LoadFromFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TReportError(info.fileName(), 0, 0, {},
                           QStringLiteral("Невозможно открыть файл отчета!\r\nФайл: %1.").arg(fileName));
    // Messages name the template by its bare file name; its folder is where pictures are looked
    // up.
    LoadFromText(file.readAll(), info.fileName(), info.absolutePath());
}

void TReport::LoadFromText(const QByteArray& xml, const QString& templateName, const QString& folder)
{
    // Read into a local first, so a template that fails to read leaves the loaded design and name
    // unchanged.
    TReportTemplate design = ReadReportTemplate(xml, templateName, folder);
    Design = std::move(design);
    Name = templateName;
}

void TReport::SaveToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteReportTemplate(Design)) < 0 || !file.commit())
        throw TError(QStringLiteral("Не удалось сохранить шаблон отчета в файл %1").arg(fileName));
}

void TReport::SetTemplate(TReportTemplate report, const QString& templateName)
{
    Design = std::move(report);
    Name = templateName;
}

TReportView* TReport::FindObject(const QString& name) const
{
    for (const TReportPage& page : Design.Pages)
        for (const TReportBand& band : page.Bands)
            for (const auto& view : band.Objects)
                if (view->Name.compare(name, Qt::CaseInsensitive) == 0)
                    return view.get();
    return nullptr;
}

void TReport::SetDataSource(const QString& name, TReportDataSource* source)
{
    // Names are stored upper-cased for case-insensitive lookup; a null source removes the entry.
    if (source)
        Sources.insert(name.toUpper(), source);
    else
        Sources.remove(name.toUpper());
}

TReportDataSource* TReport::DataSource(const QString& name) const
{
    return Sources.value(name.toUpper(), nullptr);
}

TExprValue TReport::Evaluate(const QString& expression)
{
    if (Running)
        return Running->EvaluateText(expression);
    // Outside a run, a temporary run built like Prepare's counting run evaluates the text.
    TReportRun idle(*this, 0, false);
    return idle.EvaluateText(expression);
}

TPreparedReport TReport::Prepare()
{
    if (Design.Pages.empty())
        throw TReportError(Name, 0, 0, {}, QStringLiteral("в отчете нет ни одной страницы"));
    int totalPages = 0;
    // Templates without TOTALPAGES skip the counting run and pass a total of 0.
    if (UsesTotalPages(Design)) {
        TReportRun counting(*this, 0, false);
        counting.Execute();
        totalPages = counting.Pages();
    }
    TReportRun run(*this, totalPages, true);
    return run.Execute();
}
