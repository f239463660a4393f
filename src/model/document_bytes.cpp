#include "model/document_bytes.h"

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/file_result.h"
#include "model/order.h"
#include "model/selection.h"
#include "model/versions.h"

namespace {

// A document loaded from an older version is written in the current one, as saving would, so
// that reading the bytes back never asks for a conversion; the document keeps its own version.
template <typename TDocument>
QByteArray WriteCurrent(TDocument& document, const QString& current)
{
    const QString version = document.Version;
    document.Version = current;
    TSpecStream stream;
    try {
        document.Write(stream);
    } catch (...) {
        document.Version = version;
        throw;
    }
    document.Version = version;
    return stream.Bytes();
}

template <typename TDocument>
void ReadBack(TDocument& document, const QByteArray& bytes)
{
    TSpecStream stream(bytes);
    const TFileResult result = document.Read(stream, TOlderVersions::Convert);
    if (!result.Ok())
        throw TError(result.Message.isEmpty() ? QStringLiteral("Документ не читается") : result.Message);
}

} // namespace

QByteArray StoredBytes(TokfOrder& order)
{
    return WriteCurrent(order, OrderFormatVersion());
}
QByteArray StoredBytes(TokfOrderSelection& selection)
{
    return WriteCurrent(selection, SelectionFormatVersion());
}
void ReadStoredBytes(TokfOrder& order, const QByteArray& bytes)
{
    ReadBack(order, bytes);
}
void ReadStoredBytes(TokfOrderSelection& selection, const QByteArray& bytes)
{
    ReadBack(selection, bytes);
}
