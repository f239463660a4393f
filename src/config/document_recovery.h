#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// One document's unsaved state as a recovery copy keeps it.
struct TRecoveryCopy
{
    QString Kind;     // "order" or "selection"
    QString FileName; // the document's own file ("NewOrder.kfo370" while it has none)
    bool IsNew = true;
    QString Title; // "Заказ 1207"
    QDateTime Changed;
    QByteArray Bytes; // the document as its file would hold it

    QString CopyPath; // where the copy lies; set when copies are found
};

// What a start finds of the runs that ended without closing cleanly.
struct TRecoveryLeftovers
{
    QList<TRecoveryCopy> Copies;
    // Copies that could not be read, by their names after they were put aside.
    QStringList Damaged;
};

// The recovery copies of one configuration, in the user's data folder: never beside a document and
// never over one. Each run writes into a folder of its own that a lock file marks as alive, so a
// second running instance never takes the copies of the first for those of a crash.
class TRecoveryStore
{
public:
    // `folder` holds the runs' folders; see FolderFor.
    explicit TRecoveryStore(const QString& folder);
    ~TRecoveryStore();
    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    // "<the user's data folder>/Diravir/Recovery/<configuration>".
    static QString FolderFor(const QString& configName);
    // Where copies that cannot be read are put aside.
    QString DamagedFolder() const;

    // Replaces the copy of the document known by `id` (a name of the caller's choosing) at once
    // and completely, or not at all. False when the copy could not be written.
    bool Write(const QString& id, const TRecoveryCopy& copy);
    void Remove(const QString& id);
    // A clean close: this run's copies go.
    void RemoveAll();

    // The copies of runs that are not alive any more. Copies that cannot be read are moved to the
    // damaged folder and named.
    TRecoveryLeftovers Leftovers();
    // Moves a copy that cannot be read to the damaged folder; where it lies now.
    QString PutAside(const QString& copyPath);
    // A found copy goes (after it was restored or declined).
    void Discard(const TRecoveryCopy& copy);

    // A copy's text as stored, and back; Parse raises TError when the text is no sound copy.
    static QByteArray Serialize(const TRecoveryCopy& copy);
    static TRecoveryCopy Parse(const QByteArray& stored);

private:
    QString RunFolder();
    QString CopyPath(const QString& id);
    void RemoveEmptyRunFolder(const QString& runFolder);

    QString Folder;
    QString OwnRun;
    std::unique_ptr<QLockFile> OwnLock;
};
