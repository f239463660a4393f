// The export dialogs as pictures for a look by eye (see support/shots.h):
// DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_export_ui --gtest_filter=Shots.ExportDialogs
#include <QLineEdit>

#include "config/setup.h"
#include "export/export_request.h"
#include "export/ui/export_dlg.h"
#include "export/ui/ftp_setup_dlg.h"
#include "support/demo_order.h"
#include "support/widget_shots.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs as Shots.ExportDialogs; fixed request values fill each dialog, so the pictures depend only
// on these values.
DIRAVIR_SHOT(ExportDialogs)
{
    TExportRequest request;
    request.FirmID = QStringLiteral("0000");
    request.FirmName = QStringLiteral("ООО \"Оконная мастерская\"");
    request.OrderNo = 12;
    request.OrderName = QStringLiteral("12-345");
    request.OrderDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    // One dialog per format. The file name is rebuilt for each format from the same folder, firm
    // and order, and the picture is named export_ with the format's integer value.
    for (TExportFormat format : {TExportFormat::Tbm, TExportFormat::Vorne, TExportFormat::Xml}) {
        TExportDlg dialog(format);
        request.FileName = ExportFileName(QStringLiteral("/home/okna/Diravir/Export"), request.FirmID, request.OrderNo, format);
        dialog.SetRequest(request);
        Shot(dialog, QStringLiteral("export_%1").arg(static_cast<int>(format)));
    }

    // The temporary folder is declared before the settings, so it is destroyed after them.
    QTemporaryDir dir;
    auto settings = FilelessSettings(dir.path());
    settings->FtpHost = QStringLiteral("ftp.dealer.example");
    settings->FtpPort = 21;
    settings->FtpUserName = QStringLiteral("okna");
    settings->FtpPassword = QStringLiteral("секрет");
    settings->FtpDir = QStringLiteral("/in");
    TFTPSetupDlg ftp;
    // Load copies the FTP fields from the settings into the dialog before it is pictured.
    ftp.Load(*settings);
    Shot(ftp, QStringLiteral("ftp_setup"));
}
