#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Whoever changes a document file holds its lock for the whole read-modify-write, so that two
// processes changing one file cannot silently lose the change of one of them. The lock is a file
// beside the document (its name + ".lock") that names the holding process; the lock of a process
// that has died is recognised as stale and taken over. It is released when the object goes.
class TDocumentLock
{
public:
    // How long a second writer waits for the first one to finish before it gives up.
    static constexpr int DefaultWaitMs = 3000;

    explicit TDocumentLock(const QString& documentPath);
    ~TDocumentLock();
    TDocumentLock(const TDocumentLock&) = delete;
    TDocumentLock& operator=(const TDocumentLock&) = delete;

    // Takes the lock, waiting up to waitMs while another process holds it; then throws TError
    // "Файл ... изменяет другой процесс: ..." naming the holder.
    void Acquire(int waitMs = DefaultWaitMs);
    // The same without the failure: false when another process holds it.
    bool TryAcquire(int waitMs = 0);
    bool Held() const;

private:
    QString Path;
    std::unique_ptr<QLockFile> Lock;
    int LastErrno = 0;
};

// Who holds the lock of a document ("процесс 4711 (diravir) на компьютере ws-3"); empty when no
// live process does. The order window opens a file that another process holds read-only.
QString DocumentLockHolder(const QString& documentPath);
