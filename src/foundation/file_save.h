#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to the file atomically: a temporary file beside it is renamed over the target
// only once every byte was written, so a full disk, a missing folder or a crash leaves the
// previous file as it was. Throws TError saying in the user's words what failed.
void SaveFileAtomically(const QString& path, const QByteArray& bytes);

// The Russian text of a failed system call's error number ("нет места на диске", ...); the
// system's own text for the numbers that have none here.
QString SystemErrorText(int error);
// The same for a failed write of `needed` bytes beside `path`: when the failing call left no
// useful error number, a disk without room says "нет места на диске".
QString WriteFailureText(int error, const QString& path, qint64 needed);
