/*
 * Sends a small XML file to the local test FTP server through UploadExportFile and FtpUpload, then
 * checks the server's event log and the files that land in its folder. SetUp creates a temporary
 * home with an "in" folder, starts TFtpServer, writes the local file and clears the scripted
 * messages. Account builds an account matching the server's user, password and folder. Commands
 * flattens the logged commands into strings such as "CWD in". The tests cover the temporary-name
 * upload and rename, the folder path, failures, and the response time-out.
 */
#include "export/ftp_upload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/ftp_server.h"
#include "foundation/error.h"
#include "support/requirement.h"
#include "support/scripted_messages.h"

namespace {

// A real FTP server on 127.0.0.1 with the dealer's folder "in"; nothing here reaches another address.
class FtpUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Home() + QStringLiteral("/in")));
        QString why;
        // The password has Cyrillic characters, so login is tried with non-ASCII text. A server
        // that fails to start skips or fails the test with Start's reason.
        if (!Server.Start(Home(), QStringLiteral("dealer"), QStringLiteral("s3cret-пароль"), why))
            SKIP_OR_FAIL_WITHOUT("FTP server not started (install python3-pyftpdlib): " << why.toStdString());
        Local = Dir.filePath(QStringLiteral("Z00000012.xml"));
        QFile file(Local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The CRLF line ends are compared byte for byte with what arrives after the ASCII-mode
        // transfer.
        file.write(Content);
        file.close();
        // Clearing here means each test sees only the messages produced by its own upload.
        TScriptedMessages::Current().Clear();
    }

    QString Home() const { return Dir.filePath(QStringLiteral("home")); }

    TFtpAccount Account() const
    {
        TFtpAccount a;
        a.Host = QStringLiteral("127.0.0.1");
        a.Port = Server.Port();
        a.UserName = QStringLiteral("dealer");
        a.Password = QStringLiteral("s3cret-пароль");
        a.Dir = QStringLiteral("in");
        return a;
    }

    QStringList Commands()
    {
        QStringList commands;
        // Events drains the output still pending. Events without "command", such as received files
        // and disconnects, are skipped. trimmed drops the trailing blank when the argument is
        // empty, so QUIT becomes "QUIT".
        for (const QJsonObject& e : Server.Events())
            if (e.contains(QStringLiteral("command")))
                commands << (e.value(QStringLiteral("command")).toString() + QLatin1Char(' ') +
                             e.value(QStringLiteral("arg")).toString()).trimmed();
        return commands;
    }

    const QByteArray Content = "<?xml version=\"1.0\"?>\r\n<Order/>\r\n";
    QTemporaryDir Dir;
    TFtpServer Server;
    QString Local;
};

TEST_F(FtpUploadTest, TheFileTravelsUnderTheTildeNameAndArrivesUnderItsOwn)
{
    ASSERT_TRUE(UploadExportFile(Local, Account()));
    EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Заявка сохранена на сервер FTP.")});
    // Once the disconnect is seen, every event of the session is in, so Commands reads a complete
    // log.
    ASSERT_TRUE(Server.WaitForDisconnect());

    QStringList commands = Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD in")));
    EXPECT_TRUE(commands.contains(QStringLiteral("TYPE A")));
    // Exactly one active-mode data command, and no passive one, is allowed.
    EXPECT_TRUE(commands.filter(QRegularExpression(QStringLiteral("^(EPRT|PORT) "))).size() == 1) << "active mode";
    EXPECT_TRUE(commands.filter(QRegularExpression(QStringLiteral("^(EPSV|PASV)"))).isEmpty());
    const qsizetype stor = commands.indexOf(QStringLiteral("STOR Z00000012.xml~"));
    ASSERT_GE(stor, 0);
    // The three commands right after STOR must be the rename and then QUIT, so the final name
    // exists only after the whole file has been stored.
    EXPECT_EQ(commands.mid(stor + 1, 3), (QStringList{QStringLiteral("RNFR Z00000012.xml~"), QStringLiteral("RNTO Z00000012.xml"),
                                                      QStringLiteral("QUIT")}));
    bool received = false;
    for (const QJsonObject& e : Server.Events())
        if (e.value(QStringLiteral("received")).toString() == QLatin1String("Z00000012.xml~")) {
            received = true;
            EXPECT_FALSE(e.value(QStringLiteral("final_existed")).toBool()) << "the final name appears only by the rename";
        }
    EXPECT_TRUE(received);

    // Only the final name is left in the folder; no file remains under the tilde name.
    EXPECT_EQ(QDir(Home() + QStringLiteral("/in")).entryList(QDir::Files), QStringList{QStringLiteral("Z00000012.xml")});
    QFile arrived(Home() + QStringLiteral("/in/Z00000012.xml"));
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
    EXPECT_EQ(arrived.readAll(), Content);
}

TEST_F(FtpUploadTest, AFolderFromTheRootIsEnteredAsTyped)
{
    TFtpAccount account = Account();
    // The leading slash is kept and the trailing one is dropped, so the server sees "CWD /in".
    account.Dir = QStringLiteral("/in/");
    EXPECT_NO_THROW(FtpUpload(account, Local));
    ASSERT_TRUE(Server.WaitForDisconnect());
    EXPECT_TRUE(Commands().contains(QStringLiteral("CWD /in")));
    EXPECT_TRUE(QFile::exists(Home() + QStringLiteral("/in/Z00000012.xml")));
}

// Every failure is reported with its cause, the connection is closed, and nothing arrives.
TEST_F(FtpUploadTest, FailuresAreReportedWithTheirCause)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TFtpAccount&)> Change;
        QString Cause;
        bool ServerSeesIt;
    };
    const QString server = QStringLiteral("127.0.0.1:%1").arg(Server.Port());
    const TCase cases[] = {
        {"wrong password", [](TFtpAccount& a) { a.Password = QStringLiteral("wrong"); },
         QStringLiteral("Сервер [%1] не принял учетную запись и пароль.").arg(server), true},
        {"missing folder", [](TFtpAccount& a) { a.Dir = QStringLiteral("nosuch"); },
         QStringLiteral("Нет доступа к удаленному каталогу [nosuch]."), true},
        {"closed port", [this](TFtpAccount& a) { a.Port = Server.ClosedPort(); },
         QStringLiteral("Нет соединения с сервером [127.0.0.1:%1].").arg(Server.ClosedPort()), false},
        {"no host", [](TFtpAccount& a) { a.Host = QStringLiteral("  "); }, QStringLiteral("Не указан сервер FTP."), false},
        {"port too large", [](TFtpAccount& a) { a.Port = 70000; }, QStringLiteral("Неверный порт сервера FTP: 70000."), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedMessages::Current().Clear();
        TFtpAccount account = Account();
        c.Change(account);
        EXPECT_FALSE(UploadExportFile(Local, account));
        const QStringList shown = TScriptedMessages::Current().Texts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Неудачная попытка отправки файла на сервер. ") + c.Cause))
            << shown.first().toStdString();
        if (c.ServerSeesIt) {
            EXPECT_TRUE(Server.WaitForDisconnect());
        }
    }
    // None of the five failures leaves a file in the folder.
    EXPECT_TRUE(QDir(Home() + QStringLiteral("/in")).entryList(QDir::Files).isEmpty());
}

// A server that takes the connection and never answers is given up after the time-out.
TEST_F(FtpUploadTest, ASilentServerIsGivenUpAfterTheTimeOut)
{
    TFtpAccount account = Account();
    account.Port = Server.SilentPort();
    // Short time-outs keep the test fast and let the timing below tell them apart from the
    // defaults.
    account.ConnectSeconds = 2;
    account.ResponseSeconds = 2;
    QElapsedTimer waited;
    waited.start();
    try {
        FtpUpload(account, Local);
        FAIL() << "a silent server cannot take the file";
    } catch (const TError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Сервер [127.0.0.1:%1] не отвечает.").arg(account.Port)))
            << e.Message().toStdString();
    }
    // The account's time-out was waited for, not the default of a quarter of a minute.
    const TFtpAccount defaults;
    // The default must be more than twice the account's time-out; otherwise the window below could
    // not tell the two apart. With 2 seconds, elapsed must be at least 1900 ms and below the
    // default in milliseconds.
    ASSERT_GT(defaults.ResponseSeconds, 2 * account.ResponseSeconds);
    EXPECT_GE(waited.elapsed(), account.ResponseSeconds * 1000 - 100);
    EXPECT_LT(waited.elapsed(), defaults.ResponseSeconds * 1000);
}

} // namespace
