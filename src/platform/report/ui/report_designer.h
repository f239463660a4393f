#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "platform/report/prepared_report.h"

class QAction;
class QFileDialog;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TReport;
class TReportPagesView;

// The report designer: edits a template's text with syntax checks while typing, a palette that
// inserts bands and every registered kind of object, and a live preview of the pages. Templates
// are opened from and saved into the report folder.
class TReportDesignerForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TReportDesignerForm(const QString& reportFolder, QWidget* parent = nullptr);
    ~TReportDesignerForm() override;

    // Binds the document the preview shows (the current order or selection): data sources,
    // handlers. Without it the preview shows an empty document with one row in every data band.
    std::function<void(TReport& report)> BindDocument;
    QString DocumentCaption; // "Заказ 17": what the preview shows, for its status line

    // Runs the file dialogs; tests replace it to look at a dialog and answer it.
    std::function<bool(QFileDialog&)> RunFileDialog;

    void NewTemplate();
    bool OpenTemplate(const QString& fileName);
    bool SaveTemplate(const QString& fileName);
    bool Save();   // to its file, or asks for one
    bool SaveAs();
    void Open();   // asks for the file
    // Checks the text at once and updates the messages and the preview; true when it is sound.
    bool CheckNow();
    // Inserts the palette entry: a band kind tag ("master-data") or an object kind tag ("memo").
    void InsertBand(const QString& kindTag);
    void InsertObject(const QString& kindTag);
    void ShowFullPreview();

    QString FileName() const { return CurrentFile; }
    QPlainTextEdit* Editor() const { return Text; }
    QTreeWidget* Palette() const { return PaletteTree; }
    QListWidget* MessageList() const { return Messages; }
    TReportPagesView* PagesView() const { return Preview; }
    bool Modified() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreatePalette();
    void UpdateTitle();
    bool AskToSave();
    void PaletteActivated(QTreeWidgetItem* item);
    void GoToMessageLine();
    void MarkLine(int line);
    void ShowCursorPosition();
    QString NextObjectName(const QString& baseName) const;
    void InsertLines(const QString& xml, bool asChild);
    bool RunDialog(QFileDialog& dialog);
    std::unique_ptr<TReport> LoadedFromText(QString* fault, int* faultLine) const;

    QString Folder;
    QString CurrentFile;
    QPlainTextEdit* Text = nullptr;
    QTreeWidget* PaletteTree = nullptr;
    QListWidget* Messages = nullptr;
    TReportPagesView* Preview = nullptr;
    QLabel* Position = nullptr;
    QTimer* CheckTimer = nullptr;
    std::shared_ptr<TPreparedReport> Prepared;
};
