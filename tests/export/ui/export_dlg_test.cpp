/*
 * Drives the export and FTP setup dialogs modally. OnNextModal registers a handler that runs on
 * the next modal window, reads and edits its fields, and then closes it so that Execute or Run
 * returns. Remember writes a firm ID, order number and date under the registry key for a format.
 * RememberedNo reads that number back, or -1 when none is stored. Proposed builds an expected path
 * in the Export folder. The tests cover the next-number proposal, file names following the fields,
 * Cancel, the XML viewing offer, and saving the FTP settings.
 */
#include "export/ui/export_dlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "export/export_fixture.h"
#include "export/ui/ftp_setup_dlg.h"
#include "foundation/ui/num_edit.h"
#include "model/order.h"
#include "platform/registry/registry.h"
#include "support/demo_order.h"
#include "support/modal_helper.h"

namespace {

class ExportDlg : public TExportTest
{
protected:
    void SetUp() override
    {
        TExportTest::SetUp();
        Order.No = QStringLiteral("12-345");
        TokfConstruction& position = Order.AddPosition();
        position.Number = 2;
        position.Flugel1.MatList.Add(Line("GEAR", 1));
        position.Flugel1.MatList.Add(Line("ROD", 1.2f));
    }

    void Remember(TExportFormat format, const QString& firmId, int orderNo)
    {
        TRegistry reg;
        // The second argument to OpenKey is true here, while RememberedNo passes false when it
        // opens the key.
        ASSERT_TRUE(reg.OpenKey(RememberedKey(format), true));
        reg.WriteString(QStringLiteral("FirmID"), firmId);
        reg.WriteInteger(QStringLiteral("OrderNo"), orderNo);
        reg.WriteDate(QStringLiteral("OrderDate"), QDate(2026, 2, 27));
    }

    int RememberedNo(TExportFormat format)
    {
        TRegistry reg;
        // -1 separates "nothing stored" from any number the dialog could save.
        return reg.OpenKey(RememberedKey(format), false) && reg.ValueExists(QStringLiteral("OrderNo"))
                   ? reg.ReadInteger(QStringLiteral("OrderNo"))
                   : -1;
    }

    QString Proposed(const char* name) const { return JoinPath(Path(QStringLiteral("Export")), QString::fromLatin1(name)); }

    TokfOrder Order;
};

TEST_F(ExportDlg, TextDialogProposesTheNextRequestAndFollowsTheFields)
{
    // Remembered 6 gives a proposal of 7. The file name is "Z", then the firm ID, then the number
    // in four digits: AB and 7 give ZAB0007.txt.
    Remember(TExportFormat::Tbm, QStringLiteral("AB"), 6);
    const QString handEdited = Path(QStringLiteral("mine/request.txt"));
    OnNextModal([&](QWidget* modal) {
        auto* d = qobject_cast<TExportDlg*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Экспорт \"ТБМ Навигатор\""));
        EXPECT_EQ(d->FirmIDEdit->text(), QStringLiteral("AB"));
        EXPECT_EQ(d->OrderNoEdit->text(), QStringLiteral("7"));
        EXPECT_EQ(d->OrderNameEdit->text(), QStringLiteral("12-345"));
        EXPECT_EQ(d->OrderDateEdit->date(), QDate(2026, 2, 27));
        EXPECT_EQ(d->FileNameEdit->text(), Proposed("ZAB0007.txt"));
        EXPECT_EQ(d->OrderCommentEdit, nullptr);
        EXPECT_EQ(d->UploadFTPCheck, nullptr);

        d->FirmIDEdit->setText(QStringLiteral("CD"));
        EXPECT_EQ(d->FileNameEdit->text(), Proposed("ZCD0007.txt"));
        d->OrderNoEdit->selectAll();
        // selectAll followed by typing replaces the text, so the number becomes 12 and the file
        // name becomes ZCD0012.txt.
        QTest::keyClicks(d->OrderNoEdit, QStringLiteral("12"));
        EXPECT_EQ(d->FileNameEdit->text(), Proposed("ZCD0012.txt"));
        // After this edit no other field changes, so the request is written to the hand-edited
        // path.
        d->FileNameEdit->setText(handEdited);
        // Enter anywhere is OK.
        QTest::keyClick(d->FirmNameEdit, Qt::Key_Return);
    });
    TOMExpTBMDlg dialog;
    EXPECT_TRUE(dialog.Execute(&Order));
    EXPECT_TRUE(ReadBytes(handEdited).contains("ZV.10115"));
    // OK stores the number actually used, 12, not the proposed 7.
    EXPECT_EQ(RememberedNo(TExportFormat::Tbm), 12);
}

TEST_F(ExportDlg, CancelWritesNothingAndTheNumberStays)
{
    Remember(TExportFormat::Vorne, QStringLiteral("AB"), 6);
    OnNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Экспорт \"Ворне Бела\""));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    TOMExpVorneDlg dialog;
    EXPECT_FALSE(dialog.Execute(&Order));
    // After Cancel the stored number is still 6, and no file exists under the proposed name.
    EXPECT_EQ(RememberedNo(TExportFormat::Vorne), 6);
    EXPECT_FALSE(QFileInfo::exists(Proposed("ZAB0007.txt")));
    // Execute returns false when given a null order.
    EXPECT_FALSE(dialog.Execute(static_cast<const TokfOrder*>(nullptr)));
}

// The XML request comes with the settings' upload choice, and the written file is offered for viewing.
TEST_F(ExportDlg, XmlDialogOffersTheWrittenFileForViewing)
{
    auto settings = FilelessSettings(Path(QStringLiteral("nosettings")));
    settings->FirmINN = QStringLiteral("7701");
    // The firm field is filled from FirmINN. FtpUpload false leaves the upload box unchecked. With
    // no XML number remembered in this test, the proposal is Z77010001.xml.
    settings->FtpUpload = false;
    InstallSetup(settings.get());
    OnNextModal([](QWidget* modal) {
        auto* d = qobject_cast<TExportDlg*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Экспорт XML"));
        EXPECT_EQ(d->OrderNameEdit->objectName(), QStringLiteral("OrderListEdit"));
        EXPECT_EQ(d->FirmIDEdit->text(), QStringLiteral("7701"));
        EXPECT_FALSE(d->UploadFTPCheck->isChecked());
        d->OrderCommentEdit->setText(QStringLiteral("Срочно"));
        d->OkBut->click();
    });
    QStringList opened;
    TOMExpVBHDlg dialog;
    // OpenFile is replaced so the test records the offered path rather than opening it.
    dialog.OpenFile = [&](const QString& path) { opened << path; };
    EXPECT_TRUE(dialog.Execute(&Order));
    // The settings are a local that dies with the test, so they are uninstalled before the
    // assertions.
    InstallSetup(nullptr);
    EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Откыть файл экспорта для просмотра?")});
    EXPECT_EQ(opened, QStringList{Proposed("Z77010001.xml")});
    EXPECT_TRUE(ReadBytes(opened.value(0)).contains("Comment=\"Срочно\""));
}

TEST_F(ExportDlg, FtpSetupShowsAndStoresTheSettingsAccount)
{
    auto settings = FilelessSettings(Path(QStringLiteral("nosettings")));
    settings->FtpHost = QStringLiteral("ftp.dealer.example");
    settings->FtpPort = 21;
    settings->FtpUserName = QStringLiteral("okna");
    settings->FtpPassword = QStringLiteral("секрет");
    OnNextModal([](QWidget* modal) {
        auto* d = qobject_cast<TFTPSetupDlg*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Настройка FTP"));
        EXPECT_EQ(d->HostEdit->text(), QStringLiteral("ftp.dealer.example"));
        EXPECT_EQ(d->PasswordEdit->echoMode(), QLineEdit::Password);
        d->PortEdit->setText(QStringLiteral("2121"));
        d->ftpDirEdit->setText(QStringLiteral("in"));
        d->UploadFTPCheck->setChecked(true);
        // Cancel discards all edits, so the port stays 21.
        d->CancelBut->click();
    });
    EXPECT_FALSE(TFTPSetupDlg::Run(*settings));
    EXPECT_EQ(settings->FtpPort, 21);

    OnNextModal([](QWidget* modal) {
        auto* d = qobject_cast<TFTPSetupDlg*>(modal);
        d->PortEdit->setText(QStringLiteral("2121"));
        d->ftpDirEdit->setText(QStringLiteral("in"));
        d->UploadFTPCheck->setChecked(true);
        // Return in the folder field accepts the dialog. The new port, folder and upload choice
        // are stored, and the password stays as it was because it was not edited.
        QTest::keyClick(d->ftpDirEdit, Qt::Key_Return);
    });
    EXPECT_TRUE(TFTPSetupDlg::Run(*settings));
    EXPECT_EQ(settings->FtpPort, 2121);
    EXPECT_EQ(settings->FtpDir, QStringLiteral("in"));
    EXPECT_TRUE(settings->FtpUpload);
    EXPECT_EQ(settings->FtpPassword, QStringLiteral("секрет"));
}

} // namespace
