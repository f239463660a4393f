/*
 * Uploads a file to an FTP server through libcurl. FtpUpload checks host and port, opens the local
 * file, and stores it under its name with "~" in the account's folder; after the transfer the
 * RNFR/RNTO commands rename it to the real name, so the full name appears on the server only after
 * a complete transfer. Every failure is raised as TError with a text built by Cause;
 * UploadExportFile runs the upload between BeginWait and EndWait, shows the result and returns it.
 */
#include "export/ftp_upload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

#include "config/setup.h"
#include "foundation/error.h"
#include "foundation/messages.h"

namespace {

struct TCurlDeleter
{
    // One deleter serves both libcurl handle types, picked by overload, so TCurl and TCurlList
    // free their handles whichever way the function leaves.
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TCurl = std::unique_ptr<CURL, TCurlDeleter>;
using TCurlList = std::unique_ptr<curl_slist, TCurlDeleter>;

void InitCurlOnce()
{
    // The static runs curl_global_init once per process; its result is kept, so a failed
    // initialisation raises again on every later call without retrying.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
        throw TError(QString::fromUtf8(curl_easy_strerror(code)));
}

QString HostPart(const QString& host)
{
    // An IPv6 address needs its brackets inside a URL.
    return host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')) ? QStringLiteral("[%1]").arg(host) : host;
}

// The remote folder as a URL path that makes the library change into it with one command,
// the folder taken as typed: "/in/2024" from the root, "in" below the login folder.
QByteArray FolderPath(const QString& dir)
{
    // Traced: "/in/2024" gives "%2Fin/2024/", "in" gives "in/", "\in" gives "%2Fin/", and an empty
    // folder gives an empty path, storing the file in the login folder. The leading %2F is what
    // makes the single CWD start from the root.
    QString folder = dir.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QByteArray path;
    if (folder.startsWith(QLatin1Char('/')))
        path += "%2F";
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!path.isEmpty() && path != "%2F")
            path += '/';
        path += QUrl::toPercentEncoding(part);
    }
    if (!path.isEmpty())
        path += '/';
    return path;
}

size_t ReadChunk(char* buffer, size_t size, size_t count, void* stream)
{
    // Returning 0 at the file's end finishes the upload; a read error aborts it, which the library
    // reports as CURLE_ABORTED_BY_CALLBACK and Cause shows as a read error.
    const qint64 read = static_cast<QFile*>(stream)->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

template <class T>
void Set(CURL* curl, CURLoption option, T value)
{
    // Any refused option raises at once, so an option the library does not support stops the
    // upload before a connection is made.
    const CURLcode code = curl_easy_setopt(curl, option, value);
    if (code != CURLE_OK)
        throw TError(QString::fromUtf8(curl_easy_strerror(code)));
}

QString Cause(CURLcode code, const TFtpAccount& account, const QString& name, long response)
{
    // Cause picks a message by the failure code; the parenthesis names the server's last reply
    // code when one arrived and the library's description of the code otherwise.
    const QString server = QStringLiteral("%1:%2").arg(account.Host).arg(account.Port);
    QString text;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        text = QStringLiteral("Сервер [%1] не найден.").arg(account.Host);
        break;
    case CURLE_COULDNT_CONNECT:
        text = QStringLiteral("Нет соединения с сервером [%1].").arg(server);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        text = QStringLiteral("Сервер [%1] не отвечает.").arg(server);
        break;
    case CURLE_LOGIN_DENIED:
        text = QStringLiteral("Сервер [%1] не принял учетную запись и пароль.").arg(server);
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        text = QStringLiteral("Нет доступа к удаленному каталогу [%1].").arg(account.Dir);
        break;
    case CURLE_UPLOAD_FAILED:
        text = QStringLiteral("Сервер не принял файл [%1~].").arg(name);
        break;
    case CURLE_QUOTE_ERROR:
        text = QStringLiteral("Сервер не переименовал файл [%1~] в [%1].").arg(name);
        break;
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        text = QStringLiteral("Сервер не открыл соединение для передачи данных (активный режим).");
        break;
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        text = QStringLiteral("Ошибка чтения файла [%1].").arg(name);
        break;
    default:
        text = QStringLiteral("Ошибка передачи.");
        break;
    }
    // The library's error buffer keeps the first message of the transfer, often a step it got past
    // (an address it could not use); the server's last reply code is what ended it.
    const QString words =
        response > 0 ? QStringLiteral("ответ сервера %1").arg(response) : QString::fromUtf8(curl_easy_strerror(code));
    return text + QStringLiteral(" (") + words + QLatin1Char(')');
}

} // namespace

TFtpAccount SettingsFtpAccount()
{
    TFtpAccount account;
    // Without a setup the account stays empty, and FtpUpload then rejects the empty host.
    if (HasSetup()) {
        const TokfSetup& s = Setup();
        account.Host = s.FtpHost;
        account.Port = s.FtpPort;
        account.UserName = s.FtpUserName;
        account.Password = s.FtpPassword;
        account.Dir = s.FtpDir;
    }
    return account;
}

void FtpUpload(const TFtpAccount& account, const QString& localPath)
{
    const QString host = account.Host.trimmed();
    if (host.isEmpty())
        throw TError(QStringLiteral("Не указан сервер FTP."));
    // Ports outside 1..65535 are rejected before the file is opened or the library is touched.
    if (account.Port < 1 || account.Port > 65535)
        throw TError(QStringLiteral("Неверный порт сервера FTP: %1.").arg(account.Port));
    const QString name = QFileInfo(localPath).fileName();
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Ошибка чтения файла [%1]. (%2)").arg(QDir::toNativeSeparators(localPath), file.errorString()));

    InitCurlOnce();
    const QByteArray url = "ftp://" + QUrl::toPercentEncoding(HostPart(host), "[]:") + '/' + FolderPath(account.Dir) +
                           QUrl::toPercentEncoding(name + QLatin1Char('~'));
    const QByteArray user = account.UserName.toUtf8();
    const QByteArray password = account.Password.toUtf8();
    // The rename commands carry the names unencoded, as they go to the server as command text
    // rather than as a URL.
    const QByteArray renameFrom = "RNFR " + (name + QLatin1Char('~')).toUtf8();
    const QByteArray renameTo = "RNTO " + name.toUtf8();
    TCurlList rename(curl_slist_append(nullptr, renameFrom.constData()));
    // Appending to a non-empty list keeps its head, so rename still owns both commands.
    curl_slist_append(rename.get(), renameTo.constData());
    // Cleaned up first, which closes the connection whatever happened.
    const TCurl curl(curl_easy_init());
    if (!curl)
        throw TError(QStringLiteral("Ошибка передачи."));
    CURL* c = curl.get();
    Set(c, CURLOPT_URL, url.constData());
    // Only the ftp scheme is accepted, so neither the URL nor a redirect can turn this into
    // another protocol.
    Set(c, CURLOPT_PROTOCOLS_STR, "ftp");
    Set(c, CURLOPT_PORT, static_cast<long>(account.Port));
    // The account's server and nothing else: no proxy from the environment.
    Set(c, CURLOPT_PROXY, "");
    Set(c, CURLOPT_USERNAME, user.constData());
    Set(c, CURLOPT_PASSWORD, password.constData());
    // Single CWD matches the one-path form FolderPath builds.
    Set(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // Active data connections from the address of the control connection, ASCII type.
    Set(c, CURLOPT_FTPPORT, "-");
    Set(c, CURLOPT_TRANSFERTEXT, 1L);
    Set(c, CURLOPT_UPLOAD, 1L);
    Set(c, CURLOPT_READFUNCTION, &ReadChunk);
    Set(c, CURLOPT_READDATA, static_cast<void*>(&file));
    Set(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    // The post-quote commands run only after the upload succeeds; a rename the server refuses
    // gives CURLE_QUOTE_ERROR, which Cause words as a failed rename.
    Set(c, CURLOPT_POSTQUOTE, rename.get());
    Set(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.ConnectSeconds));
    Set(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(account.ResponseSeconds));
    // In active mode the wait for the server to open the data connection uses the same response
    // limit, converted to milliseconds.
    Set(c, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(account.ResponseSeconds) * 1000L);
    // A transfer that stalls is given up like a server that does not answer.
    Set(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Less than 1 byte per second over the response time aborts with CURLE_OPERATION_TIMEDOUT.
    Set(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(account.ResponseSeconds));
    // Timeouts then work without signals, and the connection is closed after this transfer instead
    // of being kept for reuse.
    Set(c, CURLOPT_NOSIGNAL, 1L);
    Set(c, CURLOPT_FORBID_REUSE, 1L);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        long response = 0;
        // The reply code stays 0 when the server never answered, which makes Cause fall back to
        // the library's text.
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
        throw TError(Cause(code, account, name, response));
    }
}

// True only when the transfer and the rename both succeeded; EndWait runs before either message,
// so the message is not shown during the wait.
bool UploadExportFile(const QString& localPath, const TFtpAccount& account)
{
    BeginWait();
    bool uploaded = false;
    QString failure;
    try {
        FtpUpload(account, localPath);
        uploaded = true;
    } catch (const std::exception& e) {
        failure = ErrorText(e);
    }
    EndWait();
    if (uploaded)
        ShowInformation(QStringLiteral("Заявка сохранена на сервер FTP."));
    else
        ShowError(QStringLiteral("Неудачная попытка отправки файла на сервер. ") + failure);
    return uploaded;
}
