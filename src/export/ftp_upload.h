#pragma once

#include <QString>

// The dealer's FTP account as the settings keep it.
struct TFtpAccount
{
    QString Host;
    int Port = 21;
    QString UserName;
    QString Password;
    QString Dir; // the remote folder; empty for the folder the login starts in
    // How long the server may take to accept the connection and to answer each command, so that
    // an unreachable server is reported rather than waited for.
    int ConnectSeconds = 15;
    int ResponseSeconds = 15;
};

// The account of the settings in force.
TFtpAccount SettingsFtpAccount();

// Sends the local file into the account's folder: it travels under its name followed by "~" and
// is renamed to its name once complete, so the dealer never picks up a partial file. Active data
// connections, ASCII type. A failure raises TError with its cause in Russian, the server's or
// the library's own words in brackets.
void FtpUpload(const TFtpAccount& account, const QString& localPath);

// The upload of an export file with the wait cursor: "Заявка сохранена на сервер FTP." on
// success, "Неудачная попытка отправки файла на сервер. " and the cause on failure.
bool UploadExportFile(const QString& localPath, const TFtpAccount& account = SettingsFtpAccount());
