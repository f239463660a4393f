#pragma once

#include <QDialog>
#include <QTime>
#include <functional>

#include "export/export_format.h"
#include "export/export_request.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TExportSource;
class TNumEdit;
class TokfOrder;
class TokfOrderSelection;

// The export dialog of a dealer format: the request header and the export file, proposed from
// the previous request of the format; on OK the request is remembered and the file written (the
// XML request also uploaded when asked, and offered for viewing).
class TExportDlg : public QDialog
{
    Q_OBJECT
public:
    TExportDlg(TExportFormat format, QWidget* parent = nullptr);

    // True when the dialog was closed with OK; false at once without a document.
    bool Execute(const TokfOrder* order);
    bool Execute(const TokfOrderSelection* selection);
    bool Execute(const TExportSource& source);

    TExportFormat Format() const { return Kind; }
    void SetRequest(const TExportRequest& request);
    TExportRequest Request() const;

    // Opens the written file with the desktop's program for its type; tests replace it.
    std::function<void(const QString& path)> OpenFile;

    QLineEdit* FirmIDEdit;
    QLineEdit* FirmNameEdit;
    TNumEdit* OrderNoEdit;
    QLineEdit* OrderNameEdit;    // "Наименование заявки"; for XML "Список заказов" (OrderListEdit)
    QDateEdit* OrderDateEdit;
    QLineEdit* OrderCommentEdit = nullptr; // XML only
    QLineEdit* FileNameEdit;
    QCheckBox* UploadFTPCheck = nullptr;   // XML only
    QPushButton* OkBut;
    QPushButton* CancelBut;

public slots:
    void accept() override;

private:
    void FirmIDEditChange();
    void OrderNoEditChange();
    void ProposeFileName();

    TExportFormat Kind;
    QTime OrderTime; // the picker shows the date; the remembered value keeps the time as well
};

// The dialogs by their names.
class TOMExpTBMDlg : public TExportDlg
{
    Q_OBJECT
public:
    explicit TOMExpTBMDlg(QWidget* parent = nullptr) : TExportDlg(TExportFormat::Tbm, parent) {}
};

class TOMExpVorneDlg : public TExportDlg
{
    Q_OBJECT
public:
    explicit TOMExpVorneDlg(QWidget* parent = nullptr) : TExportDlg(TExportFormat::Vorne, parent) {}
};

class TOMExpVBHDlg : public TExportDlg
{
    Q_OBJECT
public:
    explicit TOMExpVBHDlg(QWidget* parent = nullptr) : TExportDlg(TExportFormat::Xml, parent) {}
};
