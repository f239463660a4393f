/*
 * Turns the document posted by a client into an order and answers with one thing made from it: the
 * priced order as JSON, a sketch of one position, the saved order file, a PDF report or an export
 * file. Each route builds its own order through BuildRequestOrder, so no order outlives its
 * request. Files are written into a QTemporaryDir that is removed when the reply has been made.
 * Errors that the calculation reports through ServiceMessages are taken out after each step, so
 * they answer this request and do not carry over into the next one.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "catalog/data_module.h"
#include "config/start_config.h"
#include "engine/new_order.h"
#include "export/export_format.h"
#include "export/export_request.h"
#include "export/export_run.h"
#include "export/export_source.h"
#include "foundation/error.h"
#include "model/order.h"
#include "model/order_json.h"
#include "model/pricing.h"
#include "platform/report/report_pdf.h"
#include "reports/dm_report.h"
#include "reports/document_report.h"
#include "reports/okf_fr_draw_view.h"
#include "service/service_messages.h"
#include "service/service_routes.h"
#include "sizing/sketch_image.h"
#include "sizing/sketch_svg.h"

// The order endpoints take the document of `order build` and answer what the command line gives
// for the order it builds: one request, one order, nothing kept.
namespace {

// The order of the request built and priced, or the reply that says why not: 400 for a document
// that cannot be read, 422 for a calculation that fails.
bool BuildRequestOrder(const TServiceRequest& request, TokfOrder& order, TServiceReply& failure)
{
    // The same defaults feed both reading and building, so the two stages agree on the values a
    // document leaves out.
    const TNewOrderDefaults defaults = Engine::NewOrderDefaults();
    TOrderInput input;
    try {
        // A TDocumentError carries the key of the bad field, so its 400 reply names that field;
        // any other exception while reading gives a 400 with no key.
        input = ReadOrderInput(request.Body, defaults, Engine::CatalogCodes());
    } catch (const TDocumentError& e) {
        failure = ErrorReply(400, e.Message(), e.Key);
        return false;
    } catch (const std::exception& e) {
        failure = ErrorReply(400, ErrorText(e));
        return false;
    }
    try {
        // Building runs only on a document that has been read, so a failure here is the
        // calculation's and answers 422.
        Engine::BuildOrder(input, defaults, order);
    } catch (const std::exception& e) {
        failure = ErrorReply(422, ErrorText(e));
        return false;
    }
    return true;
}

// The failure the calculation reported through the system's boxes, else `fallback`.
TServiceReply Reported(const QString& fallback)
{
    // TakeErrors also empties the list, so one request's errors never reach the next one; several
    // errors are joined one per line with CRLF.
    const QStringList errors = ServiceMessages().TakeErrors();
    return ErrorReply(422, errors.isEmpty() ? fallback : errors.join(QStringLiteral("\r\n")));
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, and the reply then has an empty body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The order as `order build` saves it, in a scratch folder; the reply says why not.
bool SaveRequestOrder(TokfOrder& order, const QTemporaryDir& dir, QString& path, TServiceReply& failure)
{
    // The path is set even when the folder is not valid, so the caller always gets a value back.
    path = dir.filePath(QStringLiteral("order.kfo370"));
    // When the scratch folder could not be made, nothing is written and a default-constructed
    // result is tested instead.
    const TFileResult result = dir.isValid() ? order.SaveToFile(path) : TFileResult{};
    if (result)
        return true;
    // Errors reported through the message boxes come first; then the result's own message; then
    // the fixed text if that is empty.
    failure = Reported(result.Message.isEmpty() ? QStringLiteral("Не удалось сохранить заказ") : result.Message);
    return false;
}

// What `order show --json` shows of the saved order: read back, so that what the file does not
// keep (the header's material) reads as it does there.
TServiceReply Price(const TServiceRequest& request)
{
    TokfOrder order;
    TServiceReply failure;
    // The folder must stay alive until the saved file has been read back, because it is removed
    // when `dir` goes out of scope.
    QTemporaryDir dir;
    QString path;
    if (!BuildRequestOrder(request, order, failure) || !SaveRequestOrder(order, dir, path, failure))
        return failure;
    TokfOrder saved;
    if (const TFileResult result = saved.LoadFromFile(path); !result)
        return Reported(result.Message.isEmpty() ? QStringLiteral("Не удалось прочитать сохраненный заказ")
                                                 : result.Message);
    // The pricing context points into `saved`, which lives until OrderToJson has produced the
    // reply.
    SetPricingContext({saved.Currency, saved.NDSTax, &saved.Currencies});
    return JsonReply(200, OrderToJson(saved));
}

bool ReadPixels(const TServiceRequest& request, const QString& key, int fallback, int& value, TServiceReply& failure)
{
    // A missing or empty query value takes the fallback, so a request without `width` draws 800
    // pixels wide.
    const QString text = request.Query.value(key);
    if (text.isEmpty()) {
        value = fallback;
        return true;
    }
    bool ok = false;
    // Text that is not a whole number, such as "12px", fails toInt; the bounds are inclusive, so
    // "50" passes and "49" gives 400.
    value = text.toInt(&ok);
    if (ok && value >= 50 && value <= 10000)
        return true;
    failure = ErrorReply(
        400, QStringLiteral("%1: ожидается число пикселей от 50 до 10000, указано «%2»").arg(key, text), key);
    return false;
}

TServiceReply Sketch(const TServiceRequest& request)
{
    // The format and the sizes are checked before the order is built, so a bad query costs no
    // calculation.
    const QString format = request.Query.value(QStringLiteral("format"), QStringLiteral("svg"));
    if (format != QLatin1String("svg") && format != QLatin1String("png"))
        return ErrorReply(400, QStringLiteral("format: ожидается svg или png, указано «%1»").arg(format),
                          QStringLiteral("format"));
    int width = 0;
    int height = 0;
    TServiceReply failure;
    if (!ReadPixels(request, QStringLiteral("width"), 800, width, failure) ||
        !ReadPixels(request, QStringLiteral("height"), 600, height, failure))
        return failure;
    TokfOrder order;
    if (!BuildRequestOrder(request, order, failure))
        return failure;
    const QString posNo = request.Query.value(QStringLiteral("position"));
    // With no `position`, the first position is drawn; otherwise the one whose number matches. On
    // a miss, the reply lists the order's position numbers joined by commas.
    const TokfConstruction* position =
        posNo.isEmpty() && order.PositionCount() > 0 ? &order.Position(0) : order.FindByPosNo(posNo);
    if (!position) {
        QStringList numbers;
        for (int i = 0; i < order.PositionCount(); ++i)
            numbers << order.Position(i).PosNo;
        return ErrorReply(
            400,
            QStringLiteral("Позиция %1 не найдена; в заказе: %2")
                .arg(posNo, numbers.isEmpty() ? QStringLiteral("нет позиций") : numbers.join(QStringLiteral(", "))),
            QStringLiteral("position"));
    }
    try {
        if (format == QLatin1String("png"))
            return BytesReply("image/png", SketchPng(*position, {width, height}, DefaultSketchOptions()));
        return BytesReply("image/svg+xml", SketchSvg(*position, {width, height}, DefaultSketchOptions()));
    } catch (const std::exception& e) {
        return ErrorReply(422, ErrorText(e));
    }
}

TServiceReply File(const TServiceRequest& request)
{
    TokfOrder order;
    TServiceReply failure;
    QTemporaryDir dir;
    QString path;
    if (!BuildRequestOrder(request, order, failure) || !SaveRequestOrder(order, dir, path, failure))
        return failure;
    // The body is the file exactly as saved, offered for download as order.kfo370.
    return BytesReply("application/octet-stream", ReadBytes(path), QStringLiteral("order.kfo370"));
}

TServiceReply Report(const TServiceRequest& request)
{
    const QString name = request.Query.value(QStringLiteral("template"));
    // Only the report list and the report folder: a client names no file of the server.
    static const QRegularExpression outside(QStringLiteral("[/\\\\]|\\.\\."));
    if (name.isEmpty() || name.contains(outside))
        return ErrorReply(400, QStringLiteral("template: укажите название отчета из списка отчетов"),
                          QStringLiteral("template"));
    QString templateFile;
    try {
        // The template is looked up in the configured report folder and the report database; a
        // name found in neither throws and answers 400 naming `template`.
        templateFile = FindReportTemplate(name, StartConfig().ReportDir, TDM::Current()->DB_Report);
    } catch (const std::exception& e) {
        return ErrorReply(400, ErrorText(e), QStringLiteral("template"));
    }
    TokfOrder order;
    TServiceReply failure;
    // The template is resolved before the order is built, so an unknown name costs no calculation.
    if (!BuildRequestOrder(request, order, failure))
        return failure;
    TReportDocument document;
    // The document borrows the local order, which lives until the PDF bytes exist.
    document.Order = &order;
    QByteArray pdf;
    try {
        // Declared first in the block, so it lives through loading, preparation and the PDF
        // conversion.
        const TokfFRDrawObject sketchObject; // templates may place sketches
        TDM_Report module;
        TDocumentReport run(module, document);
        TPreparedReport prepared;
        try {
            run.Load(templateFile);
            prepared = run.Report().Prepare();
        } catch (const std::exception& e) {
            // Errors from loading or preparing are passed through ReportPreparationError before
            // they answer 422.
            return ErrorReply(422, ReportPreparationError(ErrorText(e)));
        }
        // A material list that could not be built completely was reported: no half document.
        if (const QStringList errors = ServiceMessages().TakeErrors(); !errors.isEmpty())
            return ErrorReply(422, errors.join(QStringLiteral("\r\n")));
        // Converted inside the outer try, so a failure here also answers 422 and not a half-made
        // PDF.
        pdf = ReportPdfBytes(prepared);
    } catch (const std::exception& e) {
        return ErrorReply(422, ErrorText(e));
    }
    return BytesReply("application/pdf", pdf, QStringLiteral("report.pdf"));
}

TServiceReply Export(const TServiceRequest& request)
{
    const QString name = request.Query.value(QStringLiteral("format"));
    // Tbm is the default only for the name "tbm": an empty or missing `format` matches none of the
    // three and answers 400.
    TExportFormat format = TExportFormat::Tbm;
    if (name == QLatin1String("vorne"))
        format = TExportFormat::Vorne;
    else if (name == QLatin1String("xml"))
        format = TExportFormat::Xml;
    else if (name != QLatin1String("tbm"))
        return ErrorReply(400, QStringLiteral("format: ожидается tbm, vorne или xml, указано «%1»").arg(name),
                          QStringLiteral("format"));
    TokfOrder order;
    TServiceReply failure;
    if (!BuildRequestOrder(request, order, failure))
        return failure;
    const TExportSource source(&order);
    // The proposal comes from the format and the order's number, as a fresh request would start.
    TExportRequest exportRequest = InitialRequest(format, source.Number());
    QTemporaryDir dir;
    const QString fileName = QStringLiteral("request") + ExportExtension(format);
    // The same name, "request" plus the format's extension, is used in the scratch folder and as
    // the download name.
    exportRequest.FileName = dir.filePath(fileName);
    exportRequest.Upload = false;
    // Written as the dialog writes it, but not remembered: the next request starts from the same
    // proposal.
    if (!dir.isValid() || WriteExportFile(format, source, exportRequest, {}) != TWriteOutcome::Written)
        return Reported(QStringLiteral("Заявка не записана"));
    // XML goes out as application/xml; the other formats as plain text in windows-1251.
    return BytesReply(format == TExportFormat::Xml ? "application/xml" : "text/plain; charset=windows-1251",
                      ReadBytes(exportRequest.FileName), fileName);
}

} // namespace

// Every order route is a POST, and each handler builds its own order from the body.
std::vector<TServiceRoute> OrderRoutes()
{
    return {{"POST", "/v1/orders/price", Price},
            {"POST", "/v1/orders/sketch", Sketch},
            {"POST", "/v1/orders/file", File},
            {"POST", "/v1/orders/report", Report},
            {"POST", "/v1/orders/export", Export}};
}
