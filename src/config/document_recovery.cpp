/*
 * Keeps recovery copies of unsaved documents as files under one configuration's folder, with one
 * subfolder per run. The first Write makes this run's folder and takes a lock file in it, which
 * the store holds until RemoveAll or its own destruction; Remove and RemoveAll do nothing before
 * that. Each copy is a header of key=value lines, then a blank line, then the document's bytes,
 * checked by size and SHA-256 when read. At start, Leftovers reads the copies of runs whose lock
 * can be taken, moves unreadable ones aside and clears run folders left without copies.
 */
#include "config/document_recovery.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "foundation/error.h"

namespace {

const QByteArray Signature = QByteArrayLiteral("Diravir recovery copy 1");
const QString CopySuffix = QStringLiteral(".recovery");
const QString LockName = QStringLiteral("run.lock");

// Replaces each character Windows forbids in file names with '_', so an id like "a/b:c" becomes
// the one plain name "a_b_c".
QString SafeName(QString name)
{
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name;
}

// Lower-case hex, 64 characters; Parse compares it byte for byte with the header's value, so
// letter case matters.
QByteArray Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

TRecoveryStore::TRecoveryStore(const QString& folder) : Folder(folder)
{
}

TRecoveryStore::~TRecoveryStore() = default;

QString TRecoveryStore::FolderFor(const QString& configName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Diravir/Recovery/") + SafeName(configName);
}

QString TRecoveryStore::DamagedFolder() const
{
    return Folder + QStringLiteral("/Повреждённые");
}

QString TRecoveryStore::RunFolder()
{
    // The folder and its lock are made once per store; later calls return the same path.
    if (OwnLock)
        return OwnRun;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // run-<yyyyMMdd-hhmmss>-<pid>: the process id keeps apart two instances started in the same
    // second.
    OwnRun = QStringLiteral("%1/run-%2-%3").arg(Folder, stamp).arg(QCoreApplication::applicationPid());
    if (!QDir().mkpath(OwnRun))
        return {};
    auto lock = std::make_unique<QLockFile>(OwnRun + QLatin1Char('/') + LockName);
    // Age alone never makes this lock stale, so a run that lasts for days keeps it.
    lock->setStaleLockTime(0);
    // An empty result makes CopyPath empty, and then Write returns false.
    if (!lock->tryLock())
        return {};
    OwnLock = std::move(lock);
    return OwnRun;
}

QString TRecoveryStore::CopyPath(const QString& id)
{
    const QString run = RunFolder();
    return run.isEmpty() ? QString() : run + QLatin1Char('/') + SafeName(id) + CopySuffix;
}

QByteArray TRecoveryStore::Serialize(const TRecoveryCopy& copy)
{
    // Each header line ends in '\n' and an empty line closes the header, so Parse finds its end at
    // the first "\n\n"; a 3-byte document gives Size=3, and its bytes follow unaltered.
    QByteArray text = Signature + '\n';
    text += "Kind=" + copy.Kind.toUtf8() + '\n';
    text += "File=" + copy.FileName.toUtf8() + '\n';
    text += "New=" + QByteArray(copy.IsNew ? "1" : "0") + '\n';
    text += "Title=" + copy.Title.toUtf8() + '\n';
    text += "Changed=" + copy.Changed.toString(Qt::ISODate).toUtf8() + '\n';
    text += "Size=" + QByteArray::number(copy.Bytes.size()) + '\n';
    text += "Sha256=" + Digest(copy.Bytes) + '\n';
    text += '\n';
    return text + copy.Bytes;
}

TRecoveryCopy TRecoveryStore::Parse(const QByteArray& stored)
{
    const qsizetype end = stored.indexOf("\n\n");
    if (!stored.startsWith(Signature + '\n') || end < 0)
        throw TError(QStringLiteral("не копия для восстановления"));
    TRecoveryCopy copy;
    // Stays -1 when no Size line is read; no byte count equals it, so such a copy is refused.
    qint64 size = -1;
    QByteArray digest;
    // left(end) stops before the empty line, and mid(1) skips the signature line; keys that are
    // not known are ignored.
    for (const QByteArray& line : stored.left(end).split('\n').mid(1)) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "Kind")
            copy.Kind = value;
        else if (key == "File")
            copy.FileName = value;
        else if (key == "New")
            copy.IsNew = value == QLatin1String("1");
        else if (key == "Title")
            copy.Title = value;
        else if (key == "Changed")
            copy.Changed = QDateTime::fromString(value, Qt::ISODate);
        else if (key == "Size")
            size = value.toLongLong();
        else if (key == "Sha256")
            digest = value.toLatin1();
    }
    // The +2 steps over the '\n' that ends the last header line and the '\n' of the empty line.
    copy.Bytes = stored.mid(end + 2);
    if ((copy.Kind != QLatin1String("order") && copy.Kind != QLatin1String("selection")) || copy.FileName.isEmpty())
        throw TError(QStringLiteral("заголовок копии повреждён"));
    if (copy.Bytes.size() != size || Digest(copy.Bytes) != digest)
        throw TError(QStringLiteral("данные копии повреждены"));
    return copy;
}

bool TRecoveryStore::Write(const QString& id, const TRecoveryCopy& copy)
{
    const QString path = CopyPath(id);
    if (path.isEmpty())
        return false;
    // Written beside and renamed over the old copy: a crash in the middle leaves the old copy whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Serialize(copy));
    return file.commit();
}

void TRecoveryStore::Remove(const QString& id)
{
    // Without a lock this run has written no copy, so there is nothing to remove.
    if (OwnLock)
        QFile::remove(OwnRun + QLatin1Char('/') + SafeName(id) + CopySuffix);
}

void TRecoveryStore::RemoveAll()
{
    if (!OwnLock)
        return;
    // The lock is released and dropped before the folder goes, with the lock file in it.
    OwnLock->unlock();
    OwnLock.reset();
    QDir(OwnRun).removeRecursively();
}

TRecoveryLeftovers TRecoveryStore::Leftovers()
{
    TRecoveryLeftovers found;
    const QFileInfoList runs =
        QDir(Folder).entryInfoList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& run : runs) {
        // This run's own folder is never read as a leftover.
        if (run.absoluteFilePath() == OwnRun)
            continue;
        // A run whose lock can be taken has ended; one whose process lives is left alone.
        QLockFile lock(run.absoluteFilePath() + QLatin1Char('/') + LockName);
        lock.setStaleLockTime(0);
        if (!lock.tryLock())
            continue;
        lock.unlock();
        const QFileInfoList copies =
            QDir(run.absoluteFilePath())
                .entryInfoList({QLatin1Char('*') + CopySuffix}, QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo& copyFile : copies) {
            QFile file(copyFile.absoluteFilePath());
            try {
                if (!file.open(QIODevice::ReadOnly))
                    throw TError(file.errorString());
                TRecoveryCopy copy = Parse(file.readAll());
                copy.CopyPath = copyFile.absoluteFilePath();
                found.Copies << copy;
            } catch (const std::exception&) {
                // A copy that cannot be opened, parsed or checked is closed first and then moved
                // aside.
                file.close();
                found.Damaged << PutAside(copyFile.absoluteFilePath());
            }
        }
        // Removed only when no copies remain, for example when each was put aside; found copies
        // keep the folder until Discard.
        RemoveEmptyRunFolder(run.absoluteFilePath());
    }
    return found;
}

QString TRecoveryStore::PutAside(const QString& copyPath)
{
    // Kept for whoever can make something of it, under a name no other copy takes.
    const QFileInfo copy(copyPath);
    QDir().mkpath(DamagedFolder());
    QString aside = DamagedFolder() + QLatin1Char('/') + copy.fileName();
    // If "x.recovery" is taken, this tries "x (2).recovery", then "x (3).recovery", and so on
    // until a name is free.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = DamagedFolder() + QStringLiteral("/%1 (%2)%3").arg(copy.completeBaseName()).arg(n).arg(CopySuffix);
    // When the move fails, the copy stays where it was and that path is reported.
    if (!QFile::rename(copyPath, aside))
        return copyPath;
    RemoveEmptyRunFolder(copy.absolutePath());
    return aside;
}

void TRecoveryStore::Discard(const TRecoveryCopy& copy)
{
    // A copy that was not read from disk has no path and is left alone.
    if (copy.CopyPath.isEmpty())
        return;
    QFile::remove(copy.CopyPath);
    RemoveEmptyRunFolder(QFileInfo(copy.CopyPath).absolutePath());
}

void TRecoveryStore::RemoveEmptyRunFolder(const QString& runFolder)
{
    // This run's folder holds the live lock; only RemoveAll removes it.
    if (runFolder == OwnRun)
        return;
    // Only *.recovery files count, so a folder holding nothing but its lock file is removed whole.
    if (QDir(runFolder).entryList({QLatin1Char('*') + CopySuffix}, QDir::Files).isEmpty())
        QDir(runFolder).removeRecursively();
}
