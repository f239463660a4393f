#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

// The test FTP server (ftp_server.py on Debian's python3-pyftpdlib) on a free port of 127.0.0.1,
// stopped when this object goes, also when a test fails.
class TFtpServer
{
public:
    ~TFtpServer();

    // False with the reason when the server could not be started.
    bool Start(const QString& home, const QString& user, const QString& password, QString& why);
    int Port() const { return ServerPort; }
    // A port that accepts connections and never says a word.
    int SilentPort() const { return Silent; }
    // A port that refuses connections.
    int ClosedPort() const { return Closed; }
    // What the server has reported so far: commands, files received, disconnects. A session's
    // events are all in once WaitForDisconnect has seen its end.
    QList<QJsonObject> Events();
    // Waits (up to half a minute) until the server reports the end of a session that no earlier
    // wait has seen.
    bool WaitForDisconnect();

private:
    void ReadEvents(int waitMs);

    QProcess Process;
    QByteArray Pending;
    QList<QJsonObject> Seen;
    int ServerPort = 0;
    int Silent = 0;
    int Closed = 0;
    int DisconnectsSeen = 0;
};
