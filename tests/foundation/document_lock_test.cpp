/*
 * Tests the per-document write lock, kept in a file named by adding .lock to the document path.
 * DocumentLockHolder reports the holder as text starting with "процесс " and the pid, and an empty
 * string when no live process holds the lock. A second TDocumentLock on the same path fails while
 * the first is held, through a false TryAcquire or a TError from Acquire. It succeeds once the
 * first is destroyed. Lock files naming a process that is not running, or naming none, are taken
 * over at once.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/document_lock.h"
#include "foundation/error.h"

// Two writers of one document: the second waits, then fails naming the first; a lock left by a
// process that died is taken over.
TEST(DocumentLock, SecondWriterIsToldWhoHoldsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.kfo370"));
    // Before any lock file exists, no holder is reported.
    EXPECT_EQ(DocumentLockHolder(path), QString());
    {
        TDocumentLock first(path);
        first.Acquire();
        EXPECT_TRUE(first.Held());
        const QString pid = QString::number(QCoreApplication::applicationPid());
        EXPECT_TRUE(DocumentLockHolder(path).startsWith(QStringLiteral("процесс ") + pid)) << DocumentLockHolder(path).toStdString();
        TDocumentLock second(path);
        // Given a wait of 50, TryAcquire returns false while Acquire throws a TError whose message
        // names the holder.
        EXPECT_FALSE(second.TryAcquire(50));
        try {
            second.Acquire(50);
            ADD_FAILURE() << "a second writer took the lock";
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("изменяет другой процесс: процесс ") + pid)) << e.Message().toStdString();
        }
    }
    // Leaving the block destroys both locks and releases the file, so a fresh lock is taken.
    EXPECT_EQ(DocumentLockHolder(path), QString());
    TDocumentLock again(path);
    EXPECT_TRUE(again.TryAcquire());
}

TEST(DocumentLock, ALockOfADeadProcessIsStale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.kfo370"));
    QByteArray content;
    {
        TDocumentLock lock(path);
        lock.Acquire();
        QFile file(path + QStringLiteral(".lock"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        content = file.readAll();
    }
    // The same lock written by a process that is gone.
    const qsizetype firstLine = content.indexOf('\n');
    ASSERT_GT(firstLine, 0);
    // Only the first line is replaced and the rest stays as the lock wrote it, so the process it
    // names is all that differs.
    content.replace(0, firstLine, "2147483646");
    QFile file(path + QStringLiteral(".lock"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    EXPECT_EQ(DocumentLockHolder(path), QString());
    TDocumentLock lock(path);
    EXPECT_TRUE(lock.TryAcquire());
}

// A lock file left empty or garbled names no process: it blocks nobody and is taken over.
TEST(DocumentLock, AnEmptyOrGarbledLockIsTakenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.kfo370"));
    for (const QByteArray& content :
         {QByteArray(), QByteArray("\0\0\0\0", 4), QByteArray("abc\nxyz\n"), QByteArray("-1\n\n\n")}) {
        QFile file(path + QStringLiteral(".lock"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EXPECT_EQ(DocumentLockHolder(path), QString()) << content.toHex().toStdString();
        TDocumentLock lock(path);
        // Even a wait of zero succeeds, because the garbled file counts as no holder; afterwards
        // the file names this process.
        EXPECT_TRUE(lock.TryAcquire(0)) << content.toHex().toStdString();
        EXPECT_TRUE(DocumentLockHolder(path).startsWith(QStringLiteral("процесс ")));
    }
}
