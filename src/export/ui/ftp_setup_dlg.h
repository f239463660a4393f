#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TNumEdit;
class TokfSetup;

// The FTP account of the settings to which XML requests are uploaded.
class TFTPSetupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFTPSetupDlg(QWidget* parent = nullptr);

    void Load(const TokfSetup& setup);
    void Store(TokfSetup& setup) const;
    // Shows the settings' account centred on the screen; OK copies the six fields back into the
    // settings (saved at exit) and returns true, Cancel changes nothing.
    static bool Run(TokfSetup& setup, QWidget* parent = nullptr);

    QLineEdit* HostEdit;
    TNumEdit* PortEdit;
    QLineEdit* UserNameEdit;
    QLineEdit* PasswordEdit;
    QLineEdit* ftpDirEdit;
    QCheckBox* UploadFTPCheck;
    QPushButton* OkBut;
    QPushButton* CancelBut;
};
