/*
 * Keeps each format's previous request in the registry and proposes the next one from it.
 * ReadRemembered fills only the values present and sets their Has flags; ProposeRequest combines
 * them with the settings and the clock; InitialRequest gathers both and shows registry errors
 * instead of raising them, as RememberRequest does for WriteRemembered. The file name is written
 * but never read back: each proposal rebuilds it from folder, firm and number.
 */
#include "export/export_request.h"

#include "config/setup.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "platform/registry/registry.h"

namespace {
const QString FirmIDValue = QStringLiteral("FirmID");
const QString FirmNameValue = QStringLiteral("FirmName");
const QString OrderNoValue = QStringLiteral("OrderNo");
const QString OrderDateValue = QStringLiteral("OrderDate");
const QString FileNameValue = QStringLiteral("FileName");

void OpenKey(TRegistry& reg, TExportFormat format)
{
    // The second argument asks for the key to be created, so a first export of a format finds an
    // empty key rather than a failure.
    if (!reg.OpenKey(RememberedKey(format), true))
        throw TError(QStringLiteral("Не удалось открыть ключ [%1]").arg(RememberedKey(format)));
}
} // namespace

void ReadRemembered(TExportFormat format, TRememberedRequest& remembered)
{
    TRegistry reg;
    OpenKey(reg, format);
    if (reg.ValueExists(FirmIDValue)) {
        remembered.FirmID = reg.ReadString(FirmIDValue);
        remembered.HasFirmID = true;
    }
    if (reg.ValueExists(FirmNameValue)) {
        remembered.FirmName = reg.ReadString(FirmNameValue);
        remembered.HasFirmName = true;
    }
    if (reg.ValueExists(OrderNoValue)) {
        remembered.OrderNo = reg.ReadInteger(OrderNoValue);
        remembered.HasOrderNo = true;
    }
    if (reg.ValueExists(OrderDateValue)) {
        // The date is stored as an OLE date number; a value that converts to an invalid date
        // raises, leaving the fields read before it filled and HasOrderDate false.
        const QDateTime date = FromOleDate(reg.ReadFloat(OrderDateValue));
        if (!date.isValid())
            throw TError(QStringLiteral("Неверное значение даты [%1]").arg(OrderDateValue));
        remembered.OrderDate = date;
        remembered.HasOrderDate = true;
    }
}

void WriteRemembered(TExportFormat format, const TExportRequest& request)
{
    TRegistry reg;
    OpenKey(reg, format);
    // All five values are written every time, even empty ones, so the next read sets every Has
    // flag; an empty firm then stays empty for the text formats.
    reg.WriteString(FirmIDValue, request.FirmID);
    reg.WriteString(FirmNameValue, request.FirmName);
    reg.WriteInteger(OrderNoValue, request.OrderNo);
    reg.WriteFloat(OrderDateValue, ToOleDate(request.OrderDate));
    reg.WriteString(FileNameValue, request.FileName);
}

TExportRequest ProposeRequest(TExportFormat format, const TRememberedRequest& remembered,
                              const TProposalContext& context)
{
    TExportRequest request;
    if (format == TExportFormat::Xml) {
        // The XML dealer knows the workshop by its taxpayer number unless another code was sent.
        request.FirmID = remembered.HasFirmID && !remembered.FirmID.isEmpty() ? remembered.FirmID : context.SettingsINN;
        request.FirmName = remembered.HasFirmName && !remembered.FirmName.isEmpty() ? remembered.FirmName
                                                                                    : context.SettingsFirmName;
        request.Upload = context.SettingsUpload;
    } else {
        // With nothing remembered the text formats start from firm code "0000".
        request.FirmID = remembered.HasFirmID ? remembered.FirmID : QStringLiteral("0000");
        request.FirmName = remembered.HasFirmName ? remembered.FirmName : context.SettingsFirmName;
    }
    // The number continues from the remembered one (41 gives 42) and starts at 1 otherwise; the
    // date is the remembered one when present, not the current time.
    request.OrderNo = remembered.HasOrderNo ? remembered.OrderNo + 1 : 1;
    request.OrderDate = remembered.HasOrderDate ? remembered.OrderDate : context.Now;
    request.OrderName = context.SourceNumber;
    // The file name is derived from the proposed firm and number, so a user who edits those in the
    // dialog changes only the fields, not this name.
    request.FileName = ExportFileName(context.ExportFolder, request.FirmID, request.OrderNo, format);
    return request;
}

TExportRequest InitialRequest(TExportFormat format, const QString& sourceNumber)
{
    TRememberedRequest remembered;
    try {
        ReadRemembered(format, remembered);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка загрузки параметров из системного реестра!\r\n(%1)").arg(ErrorText(e)));
    }
    TProposalContext context;
    context.SourceNumber = sourceNumber;
    context.ExportFolder = StartConfig().ExportDir;
    // Without a setup the settings firm name and taxpayer number stay empty and Upload stays
    // false.
    if (HasSetup()) {
        context.SettingsFirmName = Setup().FirmName;
        context.SettingsINN = Setup().FirmINN;
        context.SettingsUpload = Setup().FtpUpload;
    }
    context.Now = QDateTime::currentDateTime();
    return ProposeRequest(format, remembered, context);
}

void RememberRequest(TExportFormat format, const TExportRequest& request)
{
    try {
        WriteRemembered(format, request);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка записи параметров в системный реестр!\r\n(%1)").arg(ErrorText(e)));
    }
}
