/*
 * Builds the three kinds of endpoint reply: a compact JSON body, a JSON error object, and raw
 * bytes with an optional download name. ErrorReply goes through JsonReply, so errors carry the
 * JSON content type too.
 */
#include "service/service_reply.h"

#include <QJsonDocument>

TServiceReply JsonReply(int status, const QJsonObject& object)
{
    return {status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

TServiceReply ErrorReply(int status, const QString& text, const QString& key)
{
    // An empty key becomes a JSON null, not an empty string.
    return JsonReply(status, QJsonObject{{QStringLiteral("error"), text},
                                         {QStringLiteral("key"), key.isEmpty() ? QJsonValue() : QJsonValue(key)}});
}

TServiceReply BytesReply(QByteArray contentType, QByteArray body, const QString& fileName)
{
    TServiceReply reply{200, std::move(contentType), std::move(body), {}};
    // Without a file name the reply carries no extra header.
    if (!fileName.isEmpty())
        reply.Headers.emplace_back("Content-Disposition",
                                   QByteArray("attachment; filename=\"") + fileName.toUtf8() + '"');
    return reply;
}
