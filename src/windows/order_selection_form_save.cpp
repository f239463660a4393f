// Loading and saving the selection window's selection: the file as chosen, renaming on a new
// number.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/window_requests.h"
#include "foundation/messages.h"
#include "foundation/wait_guard.h"
#include "foundation/error.h"
#include "model/document_bytes.h"
#include "model/selection.h"
#include "windows/entry_list_view.h"
#include "windows/main_form.h"
#include "windows/order_selection_form.h"
#include "windows/selection_list_model.h"

namespace {
QString FullPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }
} // namespace

bool TOrderSelectionForm::LoadSelectionFile(const QString& path)
{
    bool converted = false;
    const bool loaded = SelectionObject->LoadFromFile(path, converted);
    if (loaded) {
        State.FileName = FullPath(path);
        State.IsNewSelection = false;
        State.SavedNumber = SelectionObject->No;
        // A file converted from an older version is saved in the current one only on request.
        State.Saved = !converted;
        MakePricingContext();
    }
    Model->Rebuild();
    SelectRow(Model->rowCount() > 0 ? 0 : -1);
    // The arrow keys go to the list as soon as the window shows.
    List->setFocus();
    Refresh();
    return loaded;
}

QByteArray TOrderSelectionForm::DocumentBytes() { return StoredBytes(*SelectionObject); }

QString TOrderSelectionForm::DocumentTitle() const
{
    return SelectionObject->No.isEmpty() ? QStringLiteral("Выборка %1").arg(QFileInfo(State.FileName).fileName())
                                         : QStringLiteral("Выборка %1").arg(SelectionObject->No);
}

bool TOrderSelectionForm::RestoreDocument(const QByteArray& bytes, const QString& fileName, bool isNew)
{
    try {
        ReadStoredBytes(*SelectionObject, bytes);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка загрузки выборки!\r\n(%1)").arg(ErrorText(e)));
        return false;
    }
    State.FileName = isNew ? fileName : FullPath(fileName);
    State.IsNewSelection = isNew;
    State.Saved = false;
    // The number the file on disk has decides, as after a load, whether saving renames the file.
    if (!isNew && QFileInfo(fileName).isFile()) {
        TokfOrderSelection onDisk;
        if (onDisk.LoadFromFile(fileName))
            State.SavedNumber = onDisk.No;
    }
    MakePricingContext();
    Model->Rebuild();
    SelectRow(Model->rowCount() > 0 ? 0 : -1);
    Refresh();
    return true;
}

// The file keeps its name when the move fails; an existing file at the target is never replaced.
bool TOrderSelectionForm::MoveSelectionFile(const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target) || !QFile::rename(State.FileName, target)) {
        ShowError(QStringLiteral("Ошибка переноса файла!"));
        return false;
    }
    State.FileName = target;
    return true;
}

bool TOrderSelectionForm::SaveSelection(const QString& path)
{
    TokfOrderSelection& selection = *SelectionObject;
    if (selection.No.isEmpty()) {
        ShowError(QStringLiteral("Не указан номер заказа!"));
        Frame.PostDeferred(this, WM_HEADERDIALOG);
        return false;
    }
    if (!path.isEmpty()) {
        // Selections stay where the user put them.
        const QString target = FullPath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!selection.SaveToFile(target))
            return false;
        State.FileName = target;
        State.IsNewSelection = false;
    } else {
        QString target = State.FileName;
        if (selection.No.compare(State.SavedNumber, Qt::CaseInsensitive) != 0
            && ShowConfirm(QStringLiteral("Изменился номер выборки. Переименовать файл согласно нового номера?"))) {
            target = ChooseSaveFile ? ChooseSaveFile(ProposedFileName()) : QString();
            if (target.isEmpty())
                return false;
            target = FullPath(target);
        }
        // A failed write stops here: nothing is moved and the selection stays unsaved.
        {
            TWaitGuard wait;
            if (!selection.SaveToFile(State.FileName))
                return false;
        }
        if (target.compare(State.FileName, Qt::CaseInsensitive) != 0)
            MoveSelectionFile(target);
    }
    State.Saved = true;
    State.SavedNumber = selection.No;
    Refresh();
    return true;
}
