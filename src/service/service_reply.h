#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <utility>
#include <vector>

// One request as the endpoints see it: the HTTP library stays behind the server.
struct TServiceRequest
{
    QString Method;
    QString Path;
    QMap<QString, QString> Query;
    QByteArray Body;
};

// What an endpoint answers.
struct TServiceReply
{
    int Status = 200;
    QByteArray ContentType = "application/json";
    QByteArray Body;
    std::vector<std::pair<QByteArray, QByteArray>> Headers;
};

TServiceReply JsonReply(int status, const QJsonObject& object);
// {"error": text, "key": key or null}.
TServiceReply ErrorReply(int status, const QString& text, const QString& key = {});
TServiceReply BytesReply(QByteArray contentType, QByteArray body, const QString& fileName = {});
