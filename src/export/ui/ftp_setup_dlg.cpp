/*
 * Edits the FTP account kept in the settings. Run creates the dialog, fills it from the settings
 * with Load, centres it on the primary screen and, on OK, writes the fields back with Store. Load
 * and Store mirror each other field by field, with the host and the remote folder trimmed on the
 * way back.
 */
#include "export/ui/ftp_setup_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "config/setup.h"
#include "export/ui/form_parts.h"
#include "foundation/ui/num_edit.h"


TFTPSetupDlg::TFTPSetupDlg(QWidget* parent)
    : QDialog(parent),
      HostEdit(NamedEdit("HostEdit")),
      PortEdit(new TNumEdit),
      UserNameEdit(NamedEdit("UserNameEdit")),
      PasswordEdit(NamedEdit("PasswordEdit")),
      ftpDirEdit(NamedEdit("ftpDirEdit")),
      UploadFTPCheck(new QCheckBox(QStringLiteral("Загружать файл экспорта на FTP")))
{
    setObjectName(QStringLiteral("FTPSetupDlg"));
    setWindowTitle(QStringLiteral("Настройка FTP"));
    PortEdit->setObjectName(QStringLiteral("PortEdit"));
    PortEdit->SetDigits(5);
    // Whoever stands behind the user need not read the dealer's password off the screen.
    PasswordEdit->setEchoMode(QLineEdit::Password);
    UploadFTPCheck->setObjectName(QStringLiteral("UploadFTPCheck"));
    HostEdit->setMinimumWidth(260);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Сервер"), HostEdit);
    form->addRow(QStringLiteral("Порт"), PortEdit);
    form->addRow(QStringLiteral("Учетная запись"), UserNameEdit);
    form->addRow(QStringLiteral("Пароль"), PasswordEdit);
    form->addRow(QStringLiteral("Удаленный каталог"), ftpDirEdit);
    form->addRow(QString(), UploadFTPCheck);

    const TOkCancel buttons = FinishForm(*this, form);
    OkBut = buttons.OkBut;
    CancelBut = buttons.CancelBut;
}

void TFTPSetupDlg::Load(const TokfSetup& s)
{
    HostEdit->setText(s.FtpHost);
    PortEdit->setText(QString::number(s.FtpPort));
    UserNameEdit->setText(s.FtpUserName);
    PasswordEdit->setText(s.FtpPassword);
    ftpDirEdit->setText(s.FtpDir);
    UploadFTPCheck->setChecked(s.FtpUpload);
}

void TFTPSetupDlg::Store(TokfSetup& s) const
{
    PortEdit->Complete();
    // Only the host and the folder are trimmed; the user name and password are stored exactly as
    // typed.
    s.FtpHost = HostEdit->text().trimmed();
    s.FtpPort = PortEdit->IntValue();
    s.FtpUserName = UserNameEdit->text();
    s.FtpPassword = PasswordEdit->text();
    s.FtpDir = ftpDirEdit->text().trimmed();
    s.FtpUpload = UploadFTPCheck->isChecked();
}

bool TFTPSetupDlg::Run(TokfSetup& setup, QWidget* parent)
{
    TFTPSetupDlg dialog(parent);
    dialog.Load(setup);
    // Without a primary screen the dialog keeps the position Qt gives it. adjustSize runs first so
    // that rect() reports the final size used for centring.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        dialog.adjustSize();
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    // Cancel returns before Store, so the settings object is left exactly as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Store(setup);
    return true;
}
