#pragma once

#include <QByteArray>

class TokfOrder;
class TokfOrderSelection;

// A document as its file would hold it if it were saved now, in the current format version, and
// back. Undo steps and recovery copies keep documents so, and so compare them byte for byte.
QByteArray StoredBytes(TokfOrder& order);
QByteArray StoredBytes(TokfOrderSelection& selection);
// Replaces the document's content; raises TError when the bytes are no readable document.
void ReadStoredBytes(TokfOrder& order, const QByteArray& bytes);
void ReadStoredBytes(TokfOrderSelection& selection, const QByteArray& bytes);
