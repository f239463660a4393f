// Loading and saving a document window's document: the number check, the target file, the
// lock of the file written, renaming on a new number.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/window_requests.h"
#include "foundation/document_lock.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/wait_guard.h"
#include "windows/document_form.h"
#include "windows/document_undo.h"
#include "windows/file_results.h"
#include "windows/main_form.h"

namespace {
QString FullPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool SameFile(const QString& a, const QString& b)
{
    return FullPath(a).compare(FullPath(b), Qt::CaseInsensitive) == 0;
}

// Only order windows lock their files, so the text speaks of the order.
QString ReadOnlyText(const QString& path)
{
    const QString holder = DocumentLockHolder(path);
    return QStringLiteral(
               "Файл %1 открыт только для чтения: %2.\r\nИзменения заказа можно сохранить только в другой файл "
               "(\"Сохранить как...\").")
        .arg(QDir::toNativeSeparators(path), holder.isEmpty() ? QStringLiteral("его нельзя заблокировать для изменения")
                                                              : QStringLiteral("его изменяет ") + holder);
}
} // namespace

bool TDocumentForm::LoadFile(const QString& path)
{
    // Locked before it is read: what is read is then what no other process is writing, and the
    // file stays ours while the window shows it. A file held elsewhere is only read.
    auto lock = LocksFiles ? std::make_unique<TDocumentLock>(path) : nullptr;
    const bool mine = lock && QFileInfo(path).isFile() && lock->TryAcquire();
    const TFileResult result = LoadAsking(path, [this](const QString& file, TOlderVersions older) { return ReadFile(file, older); });
    const bool loaded = result.Ok();
    if (loaded) {
        State.FileName = FullPath(path);
        State.IsNew = false;
        State.ReadOnly = LocksFiles && !mine;
        FileLock = mine ? std::move(lock) : nullptr;
        if (State.ReadOnly)
            ShowWarning(ReadOnlyText(path));
        State.SavedNumber = DocumentNumber();
        // A file converted from an older version is saved in the current one only on request.
        State.Saved = result.Status != TFileStatus::Converted;
        State.CurrentIndex = 0;
        MakePricingContext();
        StartHistory(State.Saved);
        FileLoaded();
    }
    RebuildList();
    Refresh();
    return loaded;
}

QString TDocumentForm::DocumentTitle() const
{
    const QString number = DocumentNumber();
    return KindTitle() + QLatin1Char(' ') + (number.isEmpty() ? QFileInfo(State.FileName).fileName() : number);
}

bool TDocumentForm::RestoreDocument(const QByteArray& bytes, const QString& fileName, bool isNew)
{
    try {
        ReadStoredDocument(bytes);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Копия для восстановления не читается!\r\n(%1)").arg(ErrorText(e)));
        return false;
    }
    State.FileName = isNew ? fileName : FullPath(fileName);
    State.IsNew = isNew;
    State.Saved = false;
    State.CurrentIndex = 0;
    State.SavedNumber = DocumentNumber();
    StartHistory(false);
    // The file is this window's again, as when it was opened before the crash.
    if (LocksFiles && !isNew && QFileInfo(fileName).isFile()) {
        auto lock = std::make_unique<TDocumentLock>(fileName);
        const bool mine = lock->TryAcquire();
        State.ReadOnly = !mine;
        FileLock = mine ? std::move(lock) : nullptr;
        if (!mine)
            ShowWarning(ReadOnlyText(fileName));
    }
    MakePricingContext();
    RebuildList();
    Refresh();
    return true;
}

QString TDocumentForm::TargetFile(const QString& chosen) const
{
    return FullPath(chosen);
}

bool TDocumentForm::SaveDocument(const QString& path)
{
    if (Busy)
        return false;
    if (DocumentNumber().isEmpty()) {
        ShowError(QStringLiteral("Не указан номер заказа!"));
        Post(WM_HEADERDIALOG);
        return false;
    }
    if (!NumberAccepted()) {
        Post(WM_HEADERDIALOG);
        return false;
    }
    if (!(path.isEmpty() ? SaveInPlace() : SaveAs(path)))
        return false;
    State.Saved = true;
    Undo->MarkSaved();
    Refresh();
    // Before the saved number changes, so that a renumbered order updates its own registry row.
    DocumentSaved();
    State.SavedNumber = DocumentNumber();
    return true;
}

bool TDocumentForm::SaveAs(const QString& path)
{
    const QString target = TargetFile(path);
    const bool own = !State.IsNew && SameFile(target, State.FileName);
    if (own && State.ReadOnly) {
        ShowError(ReadOnlyText(target));
        return false;
    }
    std::unique_ptr<TDocumentLock> lock;
    if (LocksFiles && !(lock = own && FileLock ? std::move(FileLock) : LockForWriting(target)))
        return false;
    if (!Write(target)) {
        if (own)
            FileLock = std::move(lock);
        return false;
    }
    FileLock = std::move(lock);
    State.FileName = target;
    State.IsNew = false;
    State.ReadOnly = false;
    NumberSaved();
    return true;
}

bool TDocumentForm::SaveInPlace()
{
    if (State.ReadOnly) {
        ShowError(ReadOnlyText(State.FileName));
        return false;
    }
    if (LocksFiles && !FileLock && !(FileLock = LockForWriting(State.FileName)))
        return false;
    QString target = State.FileName;
    const bool renumbered = DocumentNumber().compare(State.SavedNumber, Qt::CaseInsensitive) != 0;
    if (renumbered && ShowConfirm(RenameQuestion())) {
        target = Frame.ChooseSaveFile(this, ProposedFileName());
        if (target.isEmpty())
            return false;
    }
    // An order opened from the archive or any other folder goes back to the orders folder.
    target = TargetFile(target);
    const bool moving = !SameFile(target, State.FileName);
    std::unique_ptr<TDocumentLock> targetLock;
    if (moving && LocksFiles && !(targetLock = LockForWriting(target)))
        return false;
    // A failed write stops here: nothing is moved or registered, and the document stays unsaved.
    if (!Write(State.FileName))
        return false;
    if (moving && !MoveFile(target))
        return false;
    if (moving && SameFile(State.FileName, target))
        FileLock = std::move(targetLock);
    if (renumbered)
        NumberSaved();
    return true;
}

bool TDocumentForm::Write(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TFileResult result;
    {
        TWaitGuard wait;
        result = WriteFile(path);
    }
    ShowFileResult(result);
    return result.Ok();
}

bool TDocumentForm::MoveFile(const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target)) {
        if (!ShowConfirm(QStringLiteral("Файл %1 уже существует! Переписать поверх?").arg(target)))
            return false;
        QFile::remove(target);
    }
    if (QFile::rename(State.FileName, target))
        State.FileName = target;
    else
        ShowError(MoveFailedText());
    return true;
}

// Null (after saying why) when another process holds the file.
std::unique_ptr<TDocumentLock> TDocumentForm::LockForWriting(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<TDocumentLock>(path);
    try {
        lock->Acquire();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return nullptr;
    }
    return lock;
}
