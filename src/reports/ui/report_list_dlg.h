#pragma once

#include <QDialog>
#include <functional>

#include "reports/report_list.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QMenu;
class TDM_Report;
class TDataGrid;
class TDatabase;
class TPreparedReport;
class TQuery;
class TReportListModel;

// "Печать": the report templates registered for the document's kind, with the printer, the
// templates marked for group printing and their copy counts. Previews or prints one template or
// the marked group, or saves one as PDF. Changes to "Печать" and "Копий" last while the dialog is
// open: the report list itself is never changed.
class TReportListDlg : public QDialog
{
    Q_OBJECT
public:
    TReportListDlg(TDM_Report& module, TDatabase& reportDb, const QString& reportDir, QWidget* parent = nullptr);
    ~TReportListDlg() override;

    // Lists the document's templates and shows the dialog until it is closed.
    void Execute(const TReportDocument& document);
    // Loads the list for the document without showing the dialog (Execute does it first).
    void LoadList(const TReportDocument& document);

    TDataGrid* Grid;
    QComboBox* PrinterCombo;
    QCheckBox* ShowAllCheck;
    QPushButton* PreviewBut;
    QPushButton* PrintBut;
    QPushButton* PrintGroupBut;
    QPushButton* PdfBut;
    QPushButton* OptionsBut;
    QPushButton* CancelBut;

    void PreviewButClick();
    void PrintButClick();
    void PrintGroupButClick();
    void PdfButClick();
    // One template of the document previewed without the list being shown.
    void PreviewEntry(const TReportEntry& entry);

    // The outputs, replaceable for tests: the preview window, the printer, the PDF file's name.
    std::function<void(const TPreparedReport& report, const QString& printer)> ShowPreview;
    std::function<void(const TPreparedReport& report, const QString& printer, int copies)> PrintPages;
    std::function<QString(const QString& proposed)> AskPdfFile;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class TOutput { Preview, Print, Pdf };
    enum class TRunResult { Done, Missing, Failed, Cancelled };

    void Reload();
    TReportEntry CurrentEntry() const;
    bool HasRows() const;
    // One template for the document; a failure is shown, or in a group run handed back in `failure`.
    TRunResult Run(const TReportEntry& entry, TOutput output, bool inGroup, QString* failure = nullptr);

    TDM_Report& Module;
    TDatabase& ReportDb;
    QString ReportDir;
    TReportDocument Document;
    TQuery* Query;
    TReportListModel* Model;
};

// Opens the report list for the document on the program's report data module, report database
// and report folder.
void ExecuteReportList(const TReportDocument& document, QWidget* parent);

// The print button's drop-down: the templates of the list that are offered, each handed to
// `preview` when chosen, then "Печать..." calling `openList`.
void FillReportMenu(QMenu& menu, const std::vector<TReportEntry>& entries,
                    const std::function<void(const TReportEntry&)>& preview, const std::function<void()>& openList);
// The same for the document's templates on the program's report list.
void FillReportMenu(QMenu& menu, const TReportDocument& document, QWidget* parent);
