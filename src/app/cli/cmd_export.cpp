/*
 * Registers the "export" command, which writes a dealer request in one of three formats. The
 * source is an order file or, for a .kfs370 file, an order selection. Its own options are parsed
 * first, and the leftover words go to the common command parser, which must yield exactly two
 * positionals: the format and the document. The request starts from InitialRequest and each given
 * option replaces its field before RunExport writes it. RunExport also uploads it when the format
 * is XML and --upload is given.
 */
#include <QDate>
#include <QFileInfo>
#include <optional>

#include "app/cli/cli_documents.h"
#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "export/export_request.h"
#include "export/export_run.h"
#include "export/export_source.h"
#include "model/order.h"
#include "model/selection.h"

namespace {

const QString Usage = QStringLiteral(
    "export tbm|vorne|xml DOCUMENT --out FILE [--firm-id ID] [--firm-name NAME] [--no N] [--date yyyy-mm-dd] "
    "[--comment TEXT] [--upload] [--config NAME] [--convert]   заявка дилера по заказу или выборке");

// The request's own options; what is left goes to the common options.
struct TExportOptions
{
    QString Out;
    // An optional that is left unset keeps the value from the proposed request when Export fills
    // it in.
    std::optional<QString> FirmID;
    std::optional<QString> FirmName;
    std::optional<int> No;
    std::optional<QDate> Date;
    std::optional<QString> Comment;
    bool Upload = false;
    QStringList Rest;
};

bool ParseExportOptions(const QStringList& args, TExportOptions& options)
{
    // Words that are not export options go to Rest in their order; these include common options,
    // positionals, and an export option given last without a value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--upload")) {
            options.Upload = true;
        } else if (a == QLatin1String("--out") && hasValue) {
            options.Out = args.at(++i);
        } else if (a == QLatin1String("--firm-id") && hasValue) {
            options.FirmID = args.at(++i);
        } else if (a == QLatin1String("--firm-name") && hasValue) {
            options.FirmName = args.at(++i);
        } else if (a == QLatin1String("--comment") && hasValue) {
            options.Comment = args.at(++i);
        } else if (a == QLatin1String("--no") && hasValue) {
            bool ok = false;
            const int no = args.at(++i).toInt(&ok);
            // --no accepts 0 and above; a value such as "-3" or "abc" makes the whole parse fail.
            if (!ok || no < 0)
                return false;
            options.No = no;
        } else if (a == QLatin1String("--date") && hasValue) {
            // Only yyyy-mm-dd is accepted, and a day that does not exist fails the parse.
            const QDate date = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!date.isValid())
                return false;
            options.Date = date;
        } else {
            options.Rest << a;
        }
    }
    // --out is required; without it the parse fails even when every other option is fine.
    return !options.Out.isEmpty();
}

bool FormatOf(const QString& name, TExportFormat& format)
{
    if (name == QLatin1String("tbm"))
        format = TExportFormat::Tbm;
    else if (name == QLatin1String("vorne"))
        format = TExportFormat::Vorne;
    else if (name == QLatin1String("xml"))
        format = TExportFormat::Xml;
    else
        return false;
    return true;
}

// The dialog's proposal with the options in place of what a user would type; remembered like an
// export from the dialog, so the request numbers of both go on from each other.
int Export(const QStringList& args)
{
    TExportOptions own;
    TCliOptions options;
    // This starting value only initialises the variable; FormatOf sets the real format or the
    // command stops.
    TExportFormat format = TExportFormat::Tbm;
    if (!ParseExportOptions(args, own))
        return UsageError(Usage);
    if (!ParseCliCommand(own.Rest, {}, Usage, 2, options))
        return 2;
    // Only the XML dealer takes requests by FTP.
    if (!FormatOf(options.Positional.at(0), format) || (own.Upload && format != TExportFormat::Xml))
        return UsageError(Usage);

    TCliSession session(options);
    if (!session.Open())
        return 1;
    const QString document = options.Positional.at(1);
    TokfOrder order;
    TokfOrderSelection selection;
    TExportSource source;
    // The suffix is compared without regard to case, so "X.KFS370" is read as a selection and any
    // other name is loaded as an order.
    if (QFileInfo(document).suffix().compare(QLatin1String("kfs370"), Qt::CaseInsensitive) == 0) {
        if (!LoadSelection(document, selection, OlderVersions(options)))
            return 1;
        // The source gets the address of the local selection or order, which is declared before it
        // and so lives at least as long as it does.
        source = TExportSource(&selection);
    } else {
        if (!LoadOrder(document, order, OlderVersions(options)))
            return 1;
        source = TExportSource(&order);
    }

    TExportRequest request = InitialRequest(format, source.Number());
    request.FirmID = own.FirmID.value_or(request.FirmID);
    request.FirmName = own.FirmName.value_or(request.FirmName);
    request.OrderNo = own.No.value_or(request.OrderNo);
    if (own.Date)
        request.OrderDate = QDateTime(*own.Date, QTime(0, 0));
    // Unlike the other fields, the comment is cleared when --comment is absent instead of keeping
    // the proposed one.
    request.Comment = own.Comment.value_or(QString());
    // The path is made absolute so that the request and the printed name do not depend on the
    // working directory.
    request.FileName = QFileInfo(own.Out).absoluteFilePath();
    request.Upload = own.Upload;

    const TExportOutcome outcome = RunExport(format, source, request, {});
    if (outcome.Write != TWriteOutcome::Written)
        return 1;
    PrintOut(QStringLiteral("%1: заявка № %2\n").arg(request.FileName).arg(request.OrderNo));
    // A written request whose upload was tried and failed exits with 1; when no upload was tried,
    // the exit code is 0.
    return outcome.UploadTried && !outcome.Uploaded ? 1 : 0;
}

const TCliCommand ExportCommand(QStringLiteral("export"), Usage, Export);

} // namespace
