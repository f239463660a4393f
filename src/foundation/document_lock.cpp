#include "foundation/document_lock.h"

#include <QDir>
#include <QLockFile>

#include <cerrno>

#include "foundation/error.h"
#include "foundation/file_save.h"

namespace {
QString LockPath(const QString& documentPath) { return documentPath + QStringLiteral(".lock"); }

std::unique_ptr<QLockFile> NewLock(const QString& documentPath)
{
    auto lock = std::make_unique<QLockFile>(LockPath(documentPath));
    // A window keeps its document's lock for hours: only a dead holder makes a lock stale.
    lock->setStaleLockTime(0);
    return lock;
}

bool TakeLock(QLockFile& lock, int waitMs)
{
    if (lock.tryLock(waitMs))
        return true;
    // An empty or garbled lock (a crash between creating and filling it, a copied folder) names
    // no process that could still hold it. Its removal is refused while a live holder keeps the
    // file's system lock, so a lock being written this very moment stays.
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.error() != QLockFile::LockFailedError || (lock.getLockInfo(&pid, &host, &application) && pid > 0) ||
        !lock.removeStaleLockFile())
        return false;
    errno = 0;
    return lock.tryLock(0);
}

QString HolderText(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("неизвестный процесс");
    QString text = QStringLiteral("процесс %1").arg(pid);
    if (!application.isEmpty())
        text += QStringLiteral(" (%1)").arg(application);
    if (!host.isEmpty())
        text += QStringLiteral(" на компьютере %1").arg(host);
    return text;
}
} // namespace

TDocumentLock::TDocumentLock(const QString& documentPath) : Path(documentPath), Lock(NewLock(documentPath)) {}

TDocumentLock::~TDocumentLock() = default;

bool TDocumentLock::TryAcquire(int waitMs)
{
    if (Lock->isLocked())
        return true;
    errno = 0;
    const bool taken = TakeLock(*Lock, waitMs);
    LastErrno = errno;
    return taken;
}

bool TDocumentLock::Held() const { return Lock->isLocked(); }

void TDocumentLock::Acquire(int waitMs)
{
    if (TryAcquire(waitMs))
        return;
    const QString name = QDir::toNativeSeparators(Path);
    if (Lock->error() == QLockFile::LockFailedError)
        throw TError(QStringLiteral("Файл %1 изменяет другой процесс: %2. Повторите позже.").arg(name, HolderText(*Lock)));
    throw TError(QStringLiteral("Не удается заблокировать файл %1 для изменения: %2")
                     .arg(name, Lock->error() == QLockFile::PermissionError ? QStringLiteral("нет прав на запись в папку")
                                                                            : WriteFailureText(LastErrno, Path, 1024)));
}

QString DocumentLockHolder(const QString& documentPath)
{
    const std::unique_ptr<QLockFile> probe = NewLock(documentPath);
    if (TakeLock(*probe, 0)) {
        probe->unlock();
        return {};
    }
    return probe->error() == QLockFile::LockFailedError ? HolderText(*probe) : QString();
}
