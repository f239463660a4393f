/*
 * Implements the "report" commands: listing the registered report templates, copying and
 * registering the shipped templates, and rendering an order or a selection through a template into
 * a PDF file. Each handler parses its arguments first and returns 2 on wrong usage before anything
 * is opened. It then opens a TCliSession, which must succeed before the report database
 * (TDM::Current()->DB_Report) or the StartConfig folders are used. Print loads the document,
 * resolves the template with FindTemplate, prepares the report and writes the PDF only if the
 * session has reported nothing. The static TCliCommand objects at the end register the three
 * handlers when the program starts.
 */
#include <QDir>
#include <QFileInfo>

#include "app/cli/cli_documents.h"
#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "catalog/data_module.h"
#include "config/report_install.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "model/order.h"
#include "model/selection.h"
#include "platform/report/report_pdf.h"
#include "reports/dm_report.h"
#include "reports/document_report.h"
#include "reports/okf_fr_draw_view.h"
#include "reports/report_list.h"

namespace {

// Appended to Print's synopsis, so its usage line names the configuration and conversion options.
const QString CommonOptions = QStringLiteral("[--config NAME] [--convert]");

// Prints one tab-separated line per registered report: kind, group default, copies, name, file
// name, and a sixth column "скрыт" only when Use is not 1. The two known groups are shown as words
// and any other group as its number.
int List(const QStringList& args)
{
    const QString usage = QStringLiteral("report list [--config NAME]");
    TCliOptions options;
    // No positional argument is taken; a parse failure returns 2, and the dispatcher prints the
    // usage line if none was printed yet.
    if (!ParseCliCommand(args, {}, usage, 0, options))
        return 2;
    TCliSession session(options);
    if (!session.Open())
        return 1;
    QString text;
    for (const TReportEntry& row : RegisteredReports(TDM::Current()->DB_Report)) {
        const QString kind = row.Group == OrderReportGroup       ? QStringLiteral("заказ")
                             : row.Group == SelectionReportGroup ? QStringLiteral("выборка")
                                                                 : QString::number(row.Group);
        // The chained arg calls fill %1–%2, then %3, then %4–%6. For example, an order report with
        // Default 1, Copies 2, Name "Счет", FileName "a.fr3" and Use 0 gives
        // "заказ\tгруппа\t2\tСчет\ta.fr3\tскрыт".
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5%6\n")
                    .arg(kind, row.Default == 1 ? QStringLiteral("группа") : QStringLiteral("-"))
                    .arg(row.Copies)
                    .arg(row.Name, row.FileName, row.Use == 1 ? QString() : QStringLiteral("\tскрыт"));
    }
    PrintOut(text);
    return 0;
}

int Install(const QStringList& args)
{
    const QString usage = QStringLiteral("report install [DIR] [--config NAME]");
    TCliOptions options;
    // ParseCliOptions does not count positional arguments, so the check for at most one folder
    // follows by hand.
    if (!ParseCliOptions(args, {}, usage, options))
        return 2;
    if (options.Positional.size() > 1)
        return UsageError(usage);
    // Without a folder the shipped templates are used; an empty result means they were not found.
    const QString folder = options.Positional.isEmpty() ? ShippedReportsDir() : options.Positional.first();
    if (folder.isEmpty()) {
        PrintErr(QStringLiteral("Не найдены шаблоны отчетов (data/reports); укажите папку\n"));
        return 1;
    }
    TCliSession session(options);
    if (!session.Open())
        return 1;
    // Templates go to the configuration's report folder and are registered in the report database,
    // and the logo's log lines are appended. Whatever the log says, the command returns 0.
    QStringList log = InstallReportTemplates(folder, StartConfig().ReportDir, TDM::Current()->DB_Report);
    log << InstallReportLogo(folder, StartConfig().SettingsFile, StartConfig().CatalogDir);
    for (const QString& line : log)
        PrintOut(line + QLatin1Char('\n'));
    return 0;
}

// A template named by its file, by a file of the report folder or by its row in the report list.
QString FindTemplate(const QString& name)
{
    // An existing file path is taken as it is, before the report folder or the list is searched.
    if (QFileInfo(name).isFile())
        return name;
    const QString reportDir = StartConfig().ReportDir;
    // The name is tried as a stored "%" reference inside the report folder.
    if (const QString inFolder = ReportTemplatePath(QLatin1Char('%') + name, reportDir); QFileInfo(inFolder).isFile())
        return inFolder;
    // The first row whose name matches case-insensitively decides. If its file is missing, the
    // function throws rather than trying later rows.
    for (const TReportEntry& row : RegisteredReports(TDM::Current()->DB_Report))
        if (row.Name.compare(name, Qt::CaseInsensitive) == 0) {
            const QString path = ReportTemplatePath(row.FileName, reportDir);
            if (!QFileInfo(path).isFile())
                throw TError(QStringLiteral("Невозможно найти файл отчета!\r\nФайл: %1.").arg(path.isEmpty() ? row.FileName : path));
            return path;
        }
    throw TError(QStringLiteral("Отчет «%1» не найден: это не файл шаблона и не название из списка отчетов").arg(name));
}

int Print(const QStringList& args)
{
    const QString usage = QStringLiteral("report TEMPLATE DOCUMENT --pdf OUT.pdf ") + CommonOptions;
    QStringList rest;
    QString out;
    // "--pdf" and its value are taken out before ParseCliCommand sees the rest. A trailing "--pdf"
    // with no value stays in the rest.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--pdf") && i + 1 < args.size())
            out = args.at(++i);
        else
            rest << args.at(i);
    }
    TCliOptions options;
    // Two positional arguments are expected: the template and the document.
    if (!ParseCliCommand(rest, {}, usage, 2, options))
        return 2;
    if (out.isEmpty())
        return UsageError(usage);
    TCliSession session(options);
    if (!session.Open())
        return 1;
    const QString documentFile = options.Positional.at(1);
    TokfOrder order;
    TokfOrderSelection selection;
    TReportDocument document;
    // A ".kfs370" extension, in any case, means a selection; every other file is loaded as an
    // order. The document points at these locals, which outlive the report run.
    if (documentFile.endsWith(QLatin1String(".kfs370"), Qt::CaseInsensitive)) {
        if (!LoadSelection(documentFile, selection, OlderVersions(options)))
            return 1;
        document.Selection = &selection;
    } else {
        if (!LoadOrder(documentFile, order, OlderVersions(options)))
            return 1;
        document.Order = &order;
    }
    try {
        const QString templateFile = FindTemplate(options.Positional.at(0));
        const TokfFRDrawObject sketchObject; // templates may place sketches
        TDM_Report module;
        TDocumentReport run(module, document);
        TPreparedReport prepared;
        // The inner try marks failures of loading or preparing the template with
        // ReportPreparationError. Template lookup and PDF writing fail through the outer handler.
        try {
            run.Load(templateFile);
            prepared = run.Report().Prepare();
        } catch (const std::exception& e) {
            ShowError(ReportPreparationError(ErrorText(e)));
            return 1;
        }
        // A material list that could not be built completely was reported: no half document.
        if (session.Reported())
            return 1;
        WriteReportPdf(prepared, out);
        // Prints the PDF path and the page count of the prepared report.
        PrintOut(QStringLiteral("%1: страниц %2\n").arg(out).arg(prepared.PageCount()));
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return 1;
    }
    return 0;
}

const TCliCommand ListCommand(QStringLiteral("report list"), QStringLiteral("report list   зарегистрированные шаблоны отчетов"), List);
const TCliCommand InstallCommand(QStringLiteral("report install"),
                                 QStringLiteral("report install [DIR]   копирует и регистрирует поставляемые шаблоны отчетов"), Install);
// Named "report" alongside "report list" and "report install"; the dispatcher picks the longest
// matching name, so those words never reach Print.
const TCliCommand PrintCommand(QStringLiteral("report"),
                               QStringLiteral("report TEMPLATE DOCUMENT --pdf OUT.pdf   отчет по заказу или выборке в файл PDF"),
                               Print);

} // namespace
