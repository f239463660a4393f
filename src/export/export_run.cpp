/*
 * Turns a dialog's request into a file and, for XML, an upload. RunExport remembers the request
 * first, so it is remembered even when writing fails; WriteExportFile builds the whole request in
 * memory through BuildRequest, then saves it atomically; only an XML request with Upload set whose
 * file was written or kept is passed to UploadExportFile. Failures of building, saving,
 * remembering and uploading are shown here and reported through the outcomes rather than raised.
 */
#include "export/export_run.h"

#include <QDir>
#include <QFileInfo>

#include "export/export_source.h"
#include "export/ftp_upload.h"
#include "export/text_request.h"
#include "export/xml_request.h"
#include "foundation/error.h"
#include "foundation/file_save.h"
#include "foundation/messages.h"
#include "model/mat_list.h"

namespace {

// XML gets a header with the bare file name, without its folder; the text formats get a positional
// header. Both take only the date part of OrderDate.
void BuildRequest(TExportFormat format, const TExportSource& source, const TExportRequest& request, QByteArray& out)
{
    TokfMatList list;
    source.BuildMatList(list);
    if (format == TExportFormat::Xml) {
        TXmlRequestHeader header;
        header.FileName = QFileInfo(request.FileName).fileName();
        header.CustomerID = request.FirmID;
        header.Customer = request.FirmName;
        header.No = request.OrderNo;
        header.OrderList = request.OrderName;
        header.Comment = request.Comment;
        header.Date = request.OrderDate.date();
        WriteXmlRequest(header, list, out);
        return;
    }
    // The Vorne dealer reads the request in the order of the article names.
    if (format == TExportFormat::Vorne)
        SortByName(list);
    const TRequestHeader header{request.FirmID, request.FirmName, request.OrderNo, request.OrderName,
                                request.OrderDate.date()};
    WriteTextRequest(format, header, list, out);
}

QString FailureText(TExportFormat format, const QString& path, const QString& cause)
{
    return QStringLiteral("Ошибка записи данных в файл экспорта %1 %2!\r\n%3")
        .arg(ExportFormatName(format), QDir::toNativeSeparators(path), cause);
}

} // namespace

TWriteOutcome WriteExportFile(TExportFormat format, const TExportSource& source, const TExportRequest& request,
                              const TOverwrite& overwrite)
{
    const QString path = request.FileName;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        ShowError(FailureText(format, path, QStringLiteral("Не удалось создать папку [%1]")
                                                 .arg(QDir::toNativeSeparators(info.absolutePath()))));
        return TWriteOutcome::Failed;
    }
    // A null overwrite callback replaces the file without asking; a refusal returns Kept before
    // anything is built or written.
    if (info.exists() && overwrite &&
        !overwrite(QStringLiteral("Файл [%1] уже существует!\r\nПереписать?").arg(QDir::toNativeSeparators(path))))
        return TWriteOutcome::Kept;

    QByteArray bytes;
    try {
        BuildRequest(format, source, request, bytes);
    } catch (const std::exception& e) {
        QString text = FailureText(format, path, ErrorText(e));
        // Bytes produced before the exception go to the "~" file; when that save fails as well its
        // error is appended to the same message. Nothing produced means no "~" file.
        if (!bytes.isEmpty()) {
            const QString partial = path + QLatin1Char('~');
            try {
                SaveFileAtomically(partial, bytes);
                text += QStringLiteral("\r\nДанные, записанные до ошибки, сохранены в файле [%1].")
                            .arg(QDir::toNativeSeparators(partial));
            } catch (const std::exception& second) {
                text += QStringLiteral("\r\n") + ErrorText(second);
            }
        }
        ShowError(text);
        return TWriteOutcome::Failed;
    }
    // Reached only with a complete request, so a save failure here never leaves partial data under
    // the final name beyond what SaveFileAtomically itself allows.
    try {
        SaveFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        ShowError(FailureText(format, path, ErrorText(e)));
        return TWriteOutcome::Failed;
    }
    // A partial file of an earlier failed attempt no longer tells anything true.
    QFile::remove(path + QLatin1Char('~'));
    return TWriteOutcome::Written;
}

TExportOutcome RunExport(TExportFormat format, const TExportSource& source, const TExportRequest& request,
                         const TOverwrite& overwrite)
{
    TExportOutcome outcome;
    RememberRequest(format, request);
    outcome.Write = WriteExportFile(format, source, request, overwrite);
    // Kept counts as success here: the existing file is uploaded as it stands.
    if (format == TExportFormat::Xml && request.Upload && outcome.Write != TWriteOutcome::Failed) {
        outcome.UploadTried = true;
        outcome.Uploaded = UploadExportFile(request.FileName);
    }
    return outcome;
}
