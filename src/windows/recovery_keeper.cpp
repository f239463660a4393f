/*
 * A one-second timer calls Keep, which walks the frame's order and selection windows. For each
 * modified window whose interval has passed, Keep serialises the document, hashes it with SHA-256
 * and writes a copy to the store only when the hash differs from the last one written. Per-window
 * state sits in Kept, found by widget pointer. A widget's destruction drops its copy, and the
 * frame's Closed signal empties the store. OfferRecovery, run at start, lists the leftovers and
 * lets ChooseCopies pick some. It reopens the chosen ones through the child factory, puts
 * unreadable ones aside and asks whether to discard the rest.
 */
#include "windows/recovery_keeper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "config/document_recovery.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "windows/main_form.h"
#include "windows/recovery_dlg.h"

namespace {

// Only selections get their own name; every other kind is stored as order. OfferRecovery tests for
// the same selection text to choose which window to build.
QString KindName(TChildKind kind)
{
    return kind == TChildKind::Selection ? QStringLiteral("selection") : QStringLiteral("order");
}

// The title plus the change time in local time, as day.month.year hour:minute.
QString Entry(const TRecoveryCopy& copy)
{
    return QStringLiteral("%1 — изменён %2")
        .arg(copy.Title, copy.Changed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

QString Listed(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QDir::toNativeSeparators(path);
    return names.join(QStringLiteral("\r\n"));
}

} // namespace

TRecoveryKeeper::TRecoveryKeeper(TMainForm& frame, const QString& folder, std::function<int()> interval)
    : QObject(&frame),
      Frame(frame),
      Copies(std::make_unique<TRecoveryStore>(folder)),
      Interval(std::move(interval))
{
    // By default this is the real dialog, parented to the frame.
    ChooseCopies = [this](const QStringList& entries) { return TRecoveryDlg::Run(entries, &Frame); };
    // A short beat, so that a shorter interval chosen in the options counts at once.
    Poll.setInterval(1000);
    connect(&Poll, &QTimer::timeout, this, [this] { Keep(); });
    Poll.start();
    // A clean close leaves nothing to recover.
    connect(&Frame, &TMainForm::Closed, this, [this] {
        Poll.stop();
        Kept.clear();
        Copies->RemoveAll();
    });
}

TRecoveryKeeper::~TRecoveryKeeper() = default;

// This is a linear search by widget. The first sight of a window creates its entry. For example,
// with NextId 3 and a file path ending in order.ext, the id is "3 order.ext". The counter keeps
// two windows of the same file apart. The file name is taken only at first sight.
TRecoveryKeeper::TKept& TRecoveryKeeper::KeptFor(QWidget* window, const QString& fileName)
{
    for (TKept& kept : Kept)
        if (kept.Window == window)
            return kept;
    const QString id = QStringLiteral("%1 %2").arg(NextId++).arg(QFileInfo(fileName).fileName());
    // A window that closes takes its copy along: saved or deliberately not saved, there is
    // nothing left to recover.
    connect(window, &QObject::destroyed, this, [this, id] { Forget(id); });
    Kept.append({window, id, {}, {}});
    // The reference stays valid only until Kept changes. Keep uses it within one pass of its loop.
    return Kept.last();
}

void TRecoveryKeeper::Forget(const QString& id)
{
    Copies->Remove(id);
    Kept.removeIf([&](const TKept& kept) { return kept.Id == id; });
}

void TRecoveryKeeper::Keep(bool now)
{
    // A missing interval function counts as 0, which writes no copies and removes existing ones.
    const int interval = Interval ? Interval() : 0;
    const QDateTime time = QDateTime::currentDateTime();
    for (TChildWindow* child : Frame.Children()) {
        if (child->Kind() == TChildKind::Registry)
            continue;
        TKept& kept = KeptFor(child->Widget(), child->FileName());
        // An unmodified document, or copies switched off, removes any copy and clears the digest.
        // Checked is reset to now at each tick. So with interval 60, a document seen unmodified at
        // second 0 and changed just after is first copied at the tick 60 seconds on.
        if (!child->IsModified() || interval <= 0) {
            if (!kept.Digest.isEmpty()) {
                Copies->Remove(kept.Id);
                kept.Digest.clear();
            }
            kept.Checked = time;
            continue;
        }
        // An invalid Checked means the window is new and already modified, so it is copied at
        // once.
        if (!now && kept.Checked.isValid() && kept.Checked.secsTo(time) < interval)
            continue;
        kept.Checked = time;
        try {
            TRecoveryCopy copy;
            copy.Bytes = child->DocumentBytes();
            const QByteArray digest = QCryptographicHash::hash(copy.Bytes, QCryptographicHash::Sha256);
            // The bytes are the same as the last copy, so nothing is written.
            if (digest == kept.Digest)
                continue;
            copy.Kind = KindName(child->Kind());
            copy.FileName = child->FileName();
            copy.IsNew = child->IsNew();
            copy.Title = child->DocumentTitle();
            copy.Changed = time;
            // The digest is stored only after a successful write, so a failed write gives no match
            // next time.
            if (Copies->Write(kept.Id, copy))
                kept.Digest = digest;
        } catch (const std::exception&) {
            // A document that cannot be written now is tried again at the next beat; saving it
            // would say what is wrong.
        }
    }
}

void TRecoveryKeeper::OfferRecovery()
{
    const TRecoveryLeftovers found = Copies->Leftovers();
    if (!found.Damaged.isEmpty())
        ShowError(
            QStringLiteral("Не удалось прочитать копии для восстановления:\r\n%1\r\nОни не удалены и отложены в папку "
                           "%2.")
                .arg(Listed(found.Damaged), QDir::toNativeSeparators(Copies->DamagedFolder())));
    if (found.Copies.isEmpty())
        return;

    QStringList entries;
    for (const TRecoveryCopy& copy : found.Copies)
        entries << Entry(copy);
    // The chosen values are positions in found.Copies, because the entries were built in the same
    // order.
    const QList<int> chosen = ChooseCopies(entries);

    QStringList unreadable;
    QList<TRecoveryCopy> rest;
    for (int i = 0; i < found.Copies.size(); ++i) {
        const TRecoveryCopy& copy = found.Copies.at(i);
        if (!chosen.contains(i)) {
            rest << copy;
            continue;
        }
        TChildFactory* factory = Frame.ChildFactory();
        TChildWindow* child = nullptr;
        if (factory)
            child = copy.Kind == QLatin1String("selection") ? factory->NewSelectionWindow(Frame, nullptr)
                                                            : factory->NewOrderWindow(Frame);
        // With no factory or no window, the copy is neither discarded nor listed in rest, so it
        // stays in the store.
        if (!child)
            continue;
        // On success the window joins the frame and the old copy is discarded.
        if (child->RestoreDocument(copy.Bytes, copy.FileName, copy.IsNew)) {
            Frame.AddChild(child);
            Copies->Discard(copy);
        } else {
            // Deleting the widget disposes of the half-built window. The copy is moved to the
            // damaged folder, and the path PutAside returns is listed in the error.
            delete child->Widget();
            unreadable << Copies->PutAside(copy.CopyPath);
        }
    }
    if (!unreadable.isEmpty())
        ShowError(
            QStringLiteral("Не удалось открыть документы из копий для восстановления:\r\n%1\r\nКопии не удалены и "
                           "отложены в папку %2.")
                .arg(Listed(unreadable), QDir::toNativeSeparators(Copies->DamagedFolder())));
    if (!rest.isEmpty()) {
        QStringList titles;
        for (const TRecoveryCopy& copy : rest)
            titles << Entry(copy);
        // Declined, the copies stay and are offered again at the next start.
        if (ShowConfirm(
                QStringLiteral("Удалить копии невосстановленных документов?\r\n%1\r\nИх несохранённые изменения "
                               "будут потеряны.")
                    .arg(titles.join(QStringLiteral("\r\n")))))
            for (const TRecoveryCopy& copy : rest)
                Copies->Discard(copy);
    }
    // The restored documents are changed: their copies are written anew at once.
    Keep(true);
}
