#include "foundation/file_save.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

#include "foundation/error.h"

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("нет места на диске");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("превышена дисковая квота");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case ENOENT: return QStringLiteral("папка не найдена");
    case ENOTDIR: return QStringLiteral("путь к папке неверен");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EPIPE: return QStringLiteral("получатель закрыл канал");
    case 0: return QStringLiteral("неизвестная ошибка");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// What the failing call left in errno; when it left nothing useful, the free space of the disk
// tells the commonest cause.
QString WriteFailureText(int error, const QString& path, qint64 needed)
{
    if (error == 0 || error == EINVAL) {
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed)
            return SystemErrorText(ENOSPC);
    }
    return SystemErrorText(error);
}

namespace {
QString FailureText(int error, const QString& path, qint64 needed) { return WriteFailureText(error, path, needed); }
} // namespace

void SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString name = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir())
        throw TError(QStringLiteral("Не удается создать файл [%1]: %2").arg(name, SystemErrorText(EISDIR)));
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        throw TError(QStringLiteral("Не удается создать файл [%1]: %2").arg(name, FailureText(error, path, bytes.size())));
    }
    errno = 0;
    // Small contents stay in the device's buffer until it is flushed; the flush is checked here
    // because the commit does not report a buffer that failed to reach the disk.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const int writeError = errno;
    if (!written) {
        file.cancelWriting();
        throw TError(QStringLiteral("Ошибка записи файла [%1]: %2").arg(name, FailureText(writeError, path, bytes.size())));
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        throw TError(QStringLiteral("Ошибка записи файла [%1]: %2").arg(name, FailureText(error, path, bytes.size())));
    }
}
