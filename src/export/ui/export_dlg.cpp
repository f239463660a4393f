/*
 * Implements the dealer export dialog: it builds the form for its format, fills it from a request,
 * reads it back, checks the file name on OK and then runs the export. Execute is the entry point.
 * It drops an empty source, loads the format's InitialRequest through SetRequest and shows the
 * dialog modally. On OK it turns the fields into a TExportRequest with Request and hands it to
 * RunExport along with a confirmation callback; for XML it then offers to open the written file.
 * Typing in the firm code or order number proposes a new file name through ProposeFileName.
 */
#include "export/ui/export_dlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "config/start_config.h"
#include "export/export_run.h"
#include "export/export_source.h"
#include "foundation/messages.h"
#include "export/ui/form_parts.h"
#include "foundation/ui/num_edit.h"


TExportDlg::TExportDlg(TExportFormat format, QWidget* parent)
    : QDialog(parent),
      FirmIDEdit(NamedEdit("FirmIDEdit")),
      FirmNameEdit(NamedEdit("FirmNameEdit")),
      OrderNoEdit(new TNumEdit),
      OrderNameEdit(NamedEdit(format == TExportFormat::Xml ? "OrderListEdit" : "OrderNameEdit")),
      OrderDateEdit(new QDateEdit),
      FileNameEdit(NamedEdit("FileNameEdit")),
      OkBut(nullptr),
      CancelBut(nullptr),
      Kind(format)
{
    const bool xml = format == TExportFormat::Xml;
    setObjectName(xml ? QStringLiteral("OMExpVBHDlg")
                      : format == TExportFormat::Tbm ? QStringLiteral("OMExpTBMDlg") : QStringLiteral("OMExpVorneDlg"));
    setWindowTitle(xml ? QStringLiteral("Экспорт XML") : QStringLiteral("Экспорт \"%1\"").arg(ExportFormatName(format)));
    OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    OrderNoEdit->setObjectName(QStringLiteral("OrderNoEdit"));
    OrderNoEdit->SetDigits(9);
    OrderDateEdit->setObjectName(QStringLiteral("OrderDateEdit"));
    OrderDateEdit->setCalendarPopup(true);
    OrderDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    FileNameEdit->setMinimumWidth(380);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Шифр фирмы"), FirmIDEdit);
    form->addRow(QStringLiteral("Наименование фирмы"), FirmNameEdit);
    form->addRow(QStringLiteral("Номер заявки"), OrderNoEdit);
    // The XML form puts the date before the order list and adds a comment field; the text formats
    // put the name before the date.
    if (xml) {
        form->addRow(QStringLiteral("Дата"), OrderDateEdit);
        form->addRow(QStringLiteral("Список заказов"), OrderNameEdit);
        // Created only for XML; the other formats leave this pointer and UploadFTPCheck null, and
        // SetRequest and Request test them before use.
        OrderCommentEdit = NamedEdit("OrderCommentEdit");
        form->addRow(QStringLiteral("Комментарии"), OrderCommentEdit);
    } else {
        form->addRow(QStringLiteral("Наименование заявки"), OrderNameEdit);
        form->addRow(QStringLiteral("Дата"), OrderDateEdit);
    }
    form->addRow(QStringLiteral("Файл экспорта"), FileNameEdit);
    if (xml) {
        UploadFTPCheck = new QCheckBox(QStringLiteral("Загружать файл экспорта на FTP"));
        UploadFTPCheck->setObjectName(QStringLiteral("UploadFTPCheck"));
        form->addRow(QString(), UploadFTPCheck);
    }

    // FinishForm lays out the rows and wires OK to the overridden accept, so the file name check
    // below runs first.
    const TOkCancel buttons = FinishForm(*this, form);
    OkBut = buttons.OkBut;
    CancelBut = buttons.CancelBut;

    // Connected in the constructor, so SetRequest's own setText calls on these fields already
    // trigger a proposed file name.
    connect(FirmIDEdit, &QLineEdit::textChanged, this, &TExportDlg::FirmIDEditChange);
    connect(OrderNoEdit, &QLineEdit::textChanged, this, &TExportDlg::OrderNoEditChange);
}

void TExportDlg::FirmIDEditChange() { ProposeFileName(); }
void TExportDlg::OrderNoEditChange() { ProposeFileName(); }

// Both fields name the file, so either one changing proposes the name again; a path edited by
// hand is kept until then.
void TExportDlg::ProposeFileName()
{
    // The name is built from the start configuration's export folder, the firm code, the number
    // and the format, overwriting whatever the field held.
    FileNameEdit->setText(ExportFileName(StartConfig().ExportDir, FirmIDEdit->text(), OrderNoEdit->IntValue(), Kind));
}

void TExportDlg::SetRequest(const TExportRequest& r)
{
    FirmIDEdit->setText(r.FirmID);
    FirmNameEdit->setText(r.FirmName);
    OrderNoEdit->setText(QString::number(r.OrderNo));
    OrderNameEdit->setText(r.OrderName);
    OrderDateEdit->setDate(r.OrderDate.date());
    // The picker holds only the date; the time is kept here so that Request returns it with the
    // edited date.
    OrderTime = r.OrderDate.time();
    if (OrderCommentEdit)
        OrderCommentEdit->setText(r.Comment);
    // The file name is set last because the firm code and number above have just proposed one; the
    // request's own name then replaces it.
    FileNameEdit->setText(r.FileName);
    if (UploadFTPCheck)
        UploadFTPCheck->setChecked(r.Upload);
}

TExportRequest TExportDlg::Request() const
{
    TExportRequest r;
    r.FirmID = FirmIDEdit->text();
    r.FirmName = FirmNameEdit->text();
    r.OrderNo = OrderNoEdit->IntValue();
    r.OrderName = OrderNameEdit->text();
    r.OrderDate = QDateTime(OrderDateEdit->date(), OrderTime);
    if (OrderCommentEdit)
        r.Comment = OrderCommentEdit->text();
    // Trimmed, matching the empty-name check in accept.
    r.FileName = FileNameEdit->text().trimmed();
    // Always false for the text formats, which have no check box.
    r.Upload = UploadFTPCheck && UploadFTPCheck->isChecked();
    return r;
}

void TExportDlg::accept()
{
    OrderNoEdit->Complete();
    // A name made only of spaces counts as empty; the dialog stays open with focus on the field.
    if (FileNameEdit->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Не указан файл экспорта!"));
        FileNameEdit->setFocus();
        return;
    }
    QDialog::accept();
}

bool TExportDlg::Execute(const TokfOrder* order)
{
    // A null pointer returns false without showing the dialog; the selection overload below does
    // the same.
    return order ? Execute(TExportSource(order)) : false;
}

bool TExportDlg::Execute(const TokfOrderSelection* selection)
{
    return selection ? Execute(TExportSource(selection)) : false;
}

bool TExportDlg::Execute(const TExportSource& source)
{
    // An empty source returns false before the dialog is filled or shown.
    if (source.IsEmpty())
        return false;
    SetRequest(InitialRequest(Kind, source.Number()));
    if (exec() != QDialog::Accepted)
        return false;
    const TExportRequest request = Request();
    // The export runs after the dialog has closed, and its questions go through ShowConfirm. Its
    // outcome only decides whether the XML file is offered for viewing.
    const TExportOutcome outcome = RunExport(Kind, source, request, [](const QString& question) { return ShowConfirm(question); });
    // Viewing is offered only for XML, only when writing did not fail and the file exists, and the
    // file is opened only when BtnDlg2 returns 1.
    if (Kind == TExportFormat::Xml && outcome.Write != TWriteOutcome::Failed && QFileInfo::exists(request.FileName) &&
        BtnDlg2(QStringLiteral("Откыть файл экспорта для просмотра?"), QStringLiteral("Открыть"),
                QStringLiteral("Не открывать"), QStringLiteral("Вопрос")) == 1)
        OpenFile(request.FileName);
    // True whenever OK was pressed, even if the export itself failed; only Cancel or an empty
    // source gives false.
    return true;
}
