/*
 * Shows the report templates for an order or a selection in a grid over a cached-update query on
 * the report database. Check marks and copy counts changed here therefore stay in the query, and
 * done discards them. Every button goes through Run: it resolves the template, loads it through
 * TDocumentReport, prepares it with a progress display and passes the result to one of the
 * replaceable outputs. Group printing first collects the checked rows, then runs each one, asking
 * whether to go on after a failure. The free functions build the dialog on the current data
 * modules, either to show it or to preview one template from a menu without showing the list.
 */
#include "reports/ui/report_list_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/data_module.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/file_filters.h"
#include "foundation/wait_guard.h"
#include "model/order.h"
#include "model/selection.h"
#include "platform/db/dataset_routines.h"
#include "platform/db/query.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/table_model.h"
#include "platform/report/report_pdf.h"
#include "platform/report/ui/report_preview.h"
#include "reports/dm_report.h"
#include "reports/document_report.h"

// The grid's rows: "Печать" as a check box toggled by a single click, "Копий" editable, "Документ"
// read-only.
class TReportListModel : public TTableModel
{
public:
    TReportListModel(TTable& table, QObject* parent)
        : TTableModel(table,
                      {{QStringLiteral("Default"), QStringLiteral("Печать"), 7},
                       {QStringLiteral("Copies"), QStringLiteral("Копий"), 6},
                       {QStringLiteral("Name"), QStringLiteral("Документ"), 40, true}},
                      parent)
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() != 0)
            return TTableModel::data(index, role);
        // Only the stored text "1" shows as checked; 0, empty or any other value shows unchecked.
        // The display and edit roles return nothing, so only the box appears in the cell.
        if (role == Qt::CheckStateRole)
            return TTableModel::data(index, Qt::EditRole).toString() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
        return TTableModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (index.column() != 0)
            return TTableModel::flags(index);
        // Editing is taken away so a click toggles the check instead of opening a cell editor.
        return (TTableModel::flags(index) & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() != 0 || role != Qt::CheckStateRole)
            return TTableModel::setData(index, value, role);
        // The table must stand on the clicked row before its field is written; if it cannot move
        // there, nothing changes.
        if (!MoveTo(index.row()))
            return false;
        try {
            // Edit is started only from Browse, so a row already being edited keeps its state.
            if (Table().State() == TDataSetState::Browse)
                Table().Edit();
            Table().FieldByName(QStringLiteral("Default")).SetAsInteger(value.toInt() == Qt::Checked ? 1 : 0);
        } catch (const std::exception& e) {
            ShowError(ErrorText(e));
            return false;
        }
        const bool posted = PostPending();
        // dataChanged is emitted even when posting fails, so the view redraws the check from
        // whatever value the table now holds.
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return posted;
    }
};

namespace {

// Reads the query's current record. It serves both the selected row and each row during the group
// walk.
TReportEntry EntryOf(TTable& table)
{
    TReportEntry entry;
    entry.Name = table.FieldByName(QStringLiteral("Name")).AsString();
    entry.FileName = table.FieldByName(QStringLiteral("FileName")).AsString();
    entry.Default = table.FieldByName(QStringLiteral("Default")).AsInteger();
    entry.Copies = table.FieldByName(QStringLiteral("Copies")).AsInteger();
    entry.Group = table.FieldByName(QStringLiteral("Group")).AsInteger();
    entry.Use = table.FieldByName(QStringLiteral("USE")).AsInteger();
    return entry;
}

QString AskPdfFileName(QWidget* parent, const QString& proposed)
{
    QFileDialog dialog(parent, QStringLiteral("Сохранить отчет в PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(DialogFilters(QStringLiteral("Документ PDF (*.pdf)|*.pdf")));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The proposed path is split into folder and name, so the dialog opens in that folder with the
    // name filled in. Cancelling gives an empty string, which Run treats as cancelled.
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// A file name from the document's number and the template's name, without the characters a file
// name cannot hold.
QString ProposedPdfName(const TReportDocument& document, const QString& reportName);

} // namespace

TReportListDlg::TReportListDlg(TDM_Report& module, TDatabase& reportDb, const QString& reportDir, QWidget* parent)
    : QDialog(parent), Grid(new TDataGrid), PrinterCombo(new QComboBox), ShowAllCheck(new QCheckBox(QStringLiteral("Показать все"))),
      PreviewBut(new QPushButton(QStringLiteral("Про&смотр"))), PrintBut(new QPushButton(QStringLiteral("&Печать"))),
      PrintGroupBut(new QPushButton(QStringLiteral("Печать &группы"))), PdfBut(new QPushButton(QStringLiteral("P&DF..."))),
      OptionsBut(new QPushButton(QStringLiteral("&Настройка..."))), CancelBut(new QPushButton(QStringLiteral("Отмена"))),
      Module(module), ReportDb(reportDb), ReportDir(reportDir), Query(new TQuery(this)), Model(nullptr)
{
    setWindowTitle(QStringLiteral("Печать"));
    Query->SetDatabase(&ReportDb);
    // With cached updates the grid's edits stay in the query and are not written to the report
    // database.
    Query->SetCachedUpdates(true);
    Model = new TReportListModel(*Query, this);
    Grid->SetTableModel(Model);
    Grid->KeyCommands = false;
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setStretchLastSection(true);
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Only a double click in the Документ column previews; the other two columns are edited in
        // place.
        if (index.column() == 2)
            PreviewButClick();
    });

    PrinterCombo->setObjectName(QStringLiteral("PrinterCombo"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    PrinterCombo->addItems(printers);
    // indexOf gives -1 when the default printer is not listed, or when there are no printers, and
    // max turns that into 0, the first entry.
    PrinterCombo->setCurrentIndex(std::max<qsizetype>(0, printers.indexOf(QPrinterInfo::defaultPrinterName())));
    auto* printerLabel = new QLabel(QStringLiteral("П&ринтер:"));
    printerLabel->setBuddy(PrinterCombo);

    ShowAllCheck->setObjectName(QStringLiteral("ShowAllCheck"));
    connect(ShowAllCheck, &QCheckBox::toggled, this, [this] { Reload(); });

    PreviewBut->setObjectName(QStringLiteral("PreviewBut"));
    PreviewBut->setDefault(true);
    PrintBut->setObjectName(QStringLiteral("PrintBut"));
    PrintGroupBut->setObjectName(QStringLiteral("PrintGroupBut"));
    PdfBut->setObjectName(QStringLiteral("PdfBut"));
    PdfBut->setToolTip(QStringLiteral("Сохранить выбранный документ в файл PDF"));
    OptionsBut->setObjectName(QStringLiteral("OptionsBut"));
    OptionsBut->setEnabled(false);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    // Only the preview button stays default, so Enter previews the selected template.
    for (QPushButton* b : {PrintBut, PrintGroupBut, PdfBut, OptionsBut, CancelBut})
        b->setAutoDefault(false);
    // Without a printer only the preview and the PDF file are of use; say why printing is off.
    if (printers.isEmpty()) {
        PrinterCombo->setPlaceholderText(QStringLiteral("Принтеры не установлены"));
        for (QPushButton* b : {PrintBut, PrintGroupBut}) {
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("В системе не установлен ни один принтер"));
        }
    }
    connect(PreviewBut, &QPushButton::clicked, this, &TReportListDlg::PreviewButClick);
    connect(PrintBut, &QPushButton::clicked, this, &TReportListDlg::PrintButClick);
    connect(PrintGroupBut, &QPushButton::clicked, this, &TReportListDlg::PrintGroupButClick);
    connect(PdfBut, &QPushButton::clicked, this, &TReportListDlg::PdfButClick);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {PreviewBut, PrintBut, PrintGroupBut, PdfBut, OptionsBut})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CancelBut);
    auto* top = new QHBoxLayout;
    top->addWidget(Grid, 1);
    top->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(printerLabel);
    bottom->addWidget(PrinterCombo, 1);
    bottom->addSpacing(12);
    bottom->addWidget(ShowAllCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(620, 340);

    // These are the default outputs. FillReportMenu replaces ShowPreview so the preview belongs to
    // the calling window.
    ShowPreview = [this](const TPreparedReport& report, const QString& printer) { ShowReportPreview(report, this, printer); };
    PrintPages = [](const TPreparedReport& report, const QString& printer, int copies) { PrintReport(report, printer, copies); };
    AskPdfFile = [this](const QString& proposed) { return AskPdfFileName(this, proposed); };
}

TReportListDlg::~TReportListDlg() = default;

void TReportListDlg::Execute(const TReportDocument& document)
{
    LoadList(document);
    exec();
}

void TReportListDlg::LoadList(const TReportDocument& document)
{
    Document = document;
    Reload();
}

void TReportListDlg::Reload()
{
    TWaitGuard wait(TWaitCursor::Database);
    // The query is closed before its SQL changes, because both the group and the "Показать все"
    // filter are baked into the text.
    if (Query->Active())
        Query->Close();
    Query->SetSQL(ReportListSql(Document.Group(), ShowAllCheck->isChecked()));
    OpenDataSet(*Query);
    Grid->FitColumns();
    // Column 0 shows only a check box, so its width is the header text plus room for the box.
    Grid->setColumnWidth(0, Grid->fontMetrics().horizontalAdvance(QStringLiteral("Печать")) + 24);
    // Selecting the first row in the Документ column lets the buttons act at once without the user
    // choosing a row.
    if (HasRows())
        Grid->setCurrentIndex(Model->index(0, 2));
}

bool TReportListDlg::HasRows() const { return Query->Active() && Query->RecordCount() > 0; }

TReportEntry TReportListDlg::CurrentEntry() const
{
    // An open cell editor is committed and posted first, so a count or check just typed is part of
    // the entry that is read.
    Grid->CommitEdit();
    Model->PostPending();
    return EntryOf(*Query);
}

void TReportListDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Grid->setFocus();
}

TReportListDlg::TRunResult TReportListDlg::Run(const TReportEntry& entry, TOutput output, bool inGroup, QString* failure)
{
    const QString path = ReportTemplatePath(entry.FileName, ReportDir);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        const QString shown = path.isEmpty() ? entry.FileName : path;
        // In a group run the message is handed back for the caller's continue-or-stop question;
        // otherwise it is shown at once.
        if (inGroup)
            *failure = QStringLiteral("Невозможно найти файл отчета!\r\n") + shown;
        else
            ShowError(QStringLiteral("Невозможно найти файл отчета!\r\nФайл: %1.").arg(shown));
        return TRunResult::Missing;
    }
    auto fail = [&](const QString& text) {
        if (inGroup)
            *failure = QStringLiteral("Ошибка печати группы отчетов!\r\n") + text;
        else
            ShowError(text);
        return TRunResult::Failed;
    };

    // Loading and preparing each have their own try block, and both report through
    // ReportPreparationError. Errors during output are shown without that wrapping.
    TDocumentReport run(Module, Document);
    std::optional<TPreparedReport> prepared;
    try {
        TWaitGuard wait(TWaitCursor::Database);
        run.Load(path);
    } catch (const std::exception& e) {
        return fail(ReportPreparationError(ErrorText(e)));
    }
    try {
        prepared = PrepareReportWithProgress(run.Report(), this);
    } catch (const std::exception& e) {
        return fail(ReportPreparationError(ErrorText(e)));
    }
    // An empty result means the preparation was cancelled; in a group run this stops the whole
    // group.
    if (!prepared)
        return TRunResult::Cancelled;
    const QString printer = PrinterCombo->currentText();
    try {
        switch (output) {
        case TOutput::Preview:
            ShowPreview(*prepared, printer);
            break;
        case TOutput::Print:
            // A copy count of 0 or less still prints one copy.
            PrintPages(*prepared, printer, std::max(1, entry.Copies));
            break;
        case TOutput::Pdf: {
            // For example, template "Счет" for an order numbered "123" proposes "Счет 123.pdf" in
            // the home folder.
            const QString file = AskPdfFile(ProposedPdfName(Document, entry.Name));
            if (file.isEmpty())
                return TRunResult::Cancelled;
            TWaitGuard wait;
            WriteReportPdf(*prepared, file);
            break;
        }
        }
    } catch (const std::exception& e) {
        return fail(ErrorText(e));
    }
    return TRunResult::Done;
}

void TReportListDlg::PreviewButClick()
{
    if (HasRows())
        Run(CurrentEntry(), TOutput::Preview, false);
}

void TReportListDlg::PrintButClick()
{
    if (HasRows())
        Run(CurrentEntry(), TOutput::Print, false);
}

void TReportListDlg::PdfButClick()
{
    if (HasRows())
        Run(CurrentEntry(), TOutput::Pdf, false);
}

void TReportListDlg::PreviewEntry(const TReportEntry& entry) { Run(entry, TOutput::Preview, false); }

void TReportListDlg::PrintGroupButClick()
{
    if (!HasRows())
        return;
    CurrentEntry(); // a check or count being edited counts
    // The record number is restored after the walk; the grid row restored below is this number
    // minus 1.
    const int remembered = Query->RecNo();
    std::vector<TReportEntry> group;
    // Controls are disabled so the grid does not follow the walk through every record.
    Query->DisableControls();
    for (Query->First(); !Query->Eof(); Query->Next())
        if (Query->FieldByName(QStringLiteral("Default")).AsInteger() == 1)
            group.push_back(EntryOf(*Query));
    // The query is back on the remembered row before any report runs, because the rows to print
    // were collected as copies.
    Query->SetRecNo(remembered);
    Query->EnableControls();
    for (const TReportEntry& entry : group) {
        QString failure;
        const TRunResult result = Run(entry, TOutput::Print, true, &failure);
        // A cancel ends the group. A missing file or a failure asks the user, and any answer other
        // than "Продолжить" (result 1) stops.
        if (result == TRunResult::Cancelled)
            break;
        if ((result == TRunResult::Missing || result == TRunResult::Failed)
            && BtnDlg2(failure, QStringLiteral("Продолжить"), QStringLiteral("Остановить"), QStringLiteral("Вопрос")) != 1)
            break;
    }
    // The cursor returns to the remembered row, keeping the current column, or column 0 when there
    // is none.
    Grid->setCurrentIndex(Model->index(remembered - 1, std::max(0, Grid->currentIndex().column())));
}

void TReportListDlg::done(int result)
{
    // The edits of "Печать" and "Копий" were for this dialog only.
    if (Query->Active()) {
        // Pending edits are cancelled and the query closed, so nothing reaches the report list.
        if (Query->State() != TDataSetState::Browse)
            Query->Cancel();
        Query->Close();
    }
    QDialog::done(result);
}

namespace {

QString ProposedPdfName(const TReportDocument& document, const QString& reportName)
{
    QString number;
    if (document.Order)
        number = document.Order->No;
    else if (document.Selection)
        number = document.Selection->No;
    // For example, "Счет" with number "12/3" gives "Счет 12/3"; the loop below turns "/" into "_",
    // which yields "Счет 12_3.pdf".
    QString name = (number.isEmpty() ? reportName : reportName + QLatin1Char(' ') + number).trimmed();
    for (const QChar c : QStringLiteral("\\/:*?,;\"`!(){}[]<>|%'"))
        name.replace(c, QLatin1Char('_'));
    return QDir(QDir::homePath()).filePath(name + QStringLiteral(".pdf"));
}

} // namespace

namespace {

// Runs `use` on a report list for the document over the program's report data module, report
// database and report folder.
void WithReportList(QWidget* parent, const std::function<void(TReportListDlg&)>& use)
{
    TDM* dm = TDM::Current();
    // Without the program's data module there is no report database, so nothing opens.
    if (!dm)
        return;
    // The program creates the module at start-up; a window used without it still prints.
    std::unique_ptr<TDM_Report> own;
    TDM_Report* module = TDM_Report::Current();
    if (!module) {
        own = std::make_unique<TDM_Report>();
        module = own.get();
    }
    // The dialog is declared after `own`, so it is destroyed first, and the module it refers to
    // outlives it.
    TReportListDlg dialog(*module, dm->DB_Report, StartConfig().ReportDir, parent);
    use(dialog);
}

} // namespace

void ExecuteReportList(const TReportDocument& document, QWidget* parent)
{
    WithReportList(parent, [&](TReportListDlg& dialog) { dialog.Execute(document); });
}

void FillReportMenu(QMenu& menu, const std::vector<TReportEntry>& entries,
                    const std::function<void(const TReportEntry&)>& preview, const std::function<void()>& openList)
{
    bool any = false;
    for (const TReportEntry& entry : entries) {
        // Only rows with Use 1 are offered, as in the list when "Показать все" is off.
        if (entry.Use != 1)
            continue;
        any = true;
        QString caption = entry.Name;
        // Doubling "&" makes it show literally instead of marking a shortcut key.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The entry is copied into the lambda, so it stays valid after `entries` is gone.
        QObject::connect(menu.addAction(caption), &QAction::triggered, &menu, [preview, entry] { preview(entry); });
    }
    if (!any)
        menu.addAction(QStringLiteral("Нет отчетов для печати"))->setEnabled(false);
    menu.addSeparator();
    QObject::connect(menu.addAction(QStringLiteral("&Печать...")), &QAction::triggered, &menu, [openList] { openList(); });
}

void FillReportMenu(QMenu& menu, const TReportDocument& document, QWidget* parent)
{
    TDM* dm = TDM::Current();
    if (!dm)
        return;
    std::vector<TReportEntry> entries;
    // A failed read shows its error and leaves the menu with the disabled "Нет отчетов для печати"
    // line and "Печать...".
    try {
        entries = RegisteredReports(dm->DB_Report, document.Group());
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    // The document and parent are copied into lambdas that run later, when an action is chosen;
    // the parent must still exist at that point.
    auto preview = [document, parent](const TReportEntry& entry) {
        WithReportList(parent, [&](TReportListDlg& dialog) {
            dialog.LoadList(document);
            // The preview belongs to the window printed from, not to the list never shown.
            dialog.ShowPreview = [parent](const TPreparedReport& report, const QString& printer) {
                ShowReportPreview(report, parent, printer);
            };
            // LoadList has already set Document, which Run needs in order to build the report for
            // this document.
            dialog.PreviewEntry(entry);
        });
    };
    FillReportMenu(menu, entries, preview, [document, parent] { ExecuteReportList(document, parent); });
}
