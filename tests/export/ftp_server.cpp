/*
 * Runs the Python FTP test script as a child process and collects the JSON events it prints. Start
 * launches the script with the home folder, user name and password. It then reads the first line
 * of output, which carries three port numbers. Each later line of output is one JSON object;
 * ReadEvents appends it to Seen and keeps an unfinished tail in Pending. Events and
 * WaitForDisconnect both drain output through ReadEvents. The destructor closes the child's input,
 * waits up to three seconds, and kills the process if it is still running.
 */
#include "export/ftp_server.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <algorithm>

namespace {
// Debian's interpreter, in which python3-pyftpdlib is installed, before any other on the path.
QString Python()
{
    // The interpreter in /usr/bin is preferred; the PATH search is used only when /usr/bin has no
    // python3.
    const QString debian = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return debian.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : debian;
}
} // namespace

TFtpServer::~TFtpServer()
{
    // The second wait after kill lets the process be reaped before Process is destroyed.
    if (Process.state() != QProcess::NotRunning) {
        Process.closeWriteChannel();
        if (!Process.waitForFinished(3000)) {
            Process.kill();
            Process.waitForFinished(3000);
        }
    }
}

bool TFtpServer::Start(const QString& home, const QString& user, const QString& password, QString& why)
{
    const QString python = Python();
    if (python.isEmpty()) {
        why = QStringLiteral("python3 not found");
        return false;
    }
    Process.setProgram(python);
    Process.setArguments({QStringLiteral(DIRAVIR_SOURCE_DIR "/tests/export/ftp_server.py"), home, user, password});
    Process.start();
    if (!Process.waitForStarted(10000)) {
        why = Process.errorString();
        return false;
    }
    // Loops until a whole first line is available or the process stops running. In the second
    // case, readLine returns whatever is left, possibly nothing, and the PORT check below rejects
    // it.
    while (!Process.canReadLine() && Process.state() == QProcess::Running)
        Process.waitForReadyRead(1000);
    const QByteArray first = Process.readLine().trimmed();
    if (!first.startsWith("PORT ")) {
        // The reason joins the unexpected first line with everything on standard error, such as a
        // failed import in the script.
        why = QString::fromUtf8(first + ' ' + Process.readAllStandardError());
        return false;
    }
    // Words 1, 3 and 5 hold the three ports. A missing word makes value() return an empty array,
    // toInt gives 0, and the final check returns false.
    const QList<QByteArray> words = first.split(' ');
    ServerPort = words.value(1).toInt();
    Silent = words.value(3).toInt();
    Closed = words.value(5).toInt();
    return ServerPort > 0 && Silent > 0 && Closed > 0;
}

void TFtpServer::ReadEvents(int waitMs)
{
    // Pending carries a partial line across calls, so a JSON object split between two reads is
    // parsed only once its newline arrives. A line that is not valid JSON adds an empty object.
    Process.waitForReadyRead(waitMs);
    Pending += Process.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = Pending.indexOf('\n')) >= 0) {
        Seen << QJsonDocument::fromJson(Pending.left(end)).object();
        Pending.remove(0, end + 1);
    }
}

QList<QJsonObject> TFtpServer::Events()
{
    // Polls without waiting, so events still in transit are not included yet.
    ReadEvents(0);
    return Seen;
}

bool TFtpServer::WaitForDisconnect()
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(30000)) {
        // Seen only grows, so a count above DisconnectsSeen means a session has ended that no
        // earlier call has consumed. Example: DisconnectsSeen is 2 and a third disconnect arrives,
        // so the count is 3, the call returns true and stores 3. Two disconnects arriving together
        // raise the count to 4, and this one call consumes both.
        const auto disconnects = std::count_if(Seen.cbegin(), Seen.cend(), [](const QJsonObject& event) {
            return event.contains(QStringLiteral("disconnected"));
        });
        if (disconnects > DisconnectsSeen) {
            DisconnectsSeen = static_cast<int>(disconnects);
            return true;
        }
        // A server that has exited cannot report more, so the call gives up without waiting out
        // the 30 seconds.
        if (Process.state() != QProcess::Running)
            return false;
        ReadEvents(100);
    }
    return false;
}

