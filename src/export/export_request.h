#pragma once

#include <QDateTime>
#include <QString>

#include "export/export_format.h"

// What an export dialog collects before the file is written: the request's header, the file and,
// for the XML request, the comment and whether to upload it.
struct TExportRequest
{
    QString FirmID;
    QString FirmName;
    int OrderNo = 1;
    QDateTime OrderDate;
    QString OrderName; // the text requests' "Название", the XML request's order list
    QString Comment;   // XML only
    QString FileName;
    bool Upload = false; // XML only
};

// The values the previous export of a format left in the registry; each one only when present.
struct TRememberedRequest
{
    bool HasFirmID = false;
    QString FirmID;
    bool HasFirmName = false;
    QString FirmName;
    bool HasOrderNo = false;
    int OrderNo = 0;
    bool HasOrderDate = false;
    QDateTime OrderDate;
};

// Reads what the registry key of the format holds (creating the key). A failure raises TError;
// `remembered` keeps the values read before it.
void ReadRemembered(TExportFormat format, TRememberedRequest& remembered);
// Remembers the request under the key of the format. A failure raises TError.
void WriteRemembered(TExportFormat format, const TExportRequest& request);

// What a new request starts from besides the remembered values.
struct TProposalContext
{
    QString SourceNumber; // the number of the exported order or selection
    QString ExportFolder;
    QString SettingsFirmName;
    QString SettingsINN;
    bool SettingsUpload = false;
    QDateTime Now;
};

// The dialog's initial values: the next request number, the remembered firm and date, the
// settings' firm where nothing is remembered, and the file name that follows from them.
TExportRequest ProposeRequest(TExportFormat format, const TRememberedRequest& remembered,
                              const TProposalContext& context);

// The same from the registry and the settings in force; a registry failure is shown as
// "Ошибка загрузки параметров из системного реестра!" and the proposal goes on with what was read.
TExportRequest InitialRequest(TExportFormat format, const QString& sourceNumber);
// Remembers the request; a failure is shown as "Ошибка записи параметров в системный реестр!".
void RememberRequest(TExportFormat format, const TExportRequest& request);
