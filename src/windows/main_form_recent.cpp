// The recent files at the end of "&Файл": the orders and selections last opened or saved.
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "config/recent_files.h"
#include "foundation/messages.h"
#include "windows/main_form.h"

namespace {

// A long path keeps its beginning and its file name, so that the entries stay told apart.
QString ShownPath(const QString& path)
{
    // Keeps the first 20 characters, "..." and the last 47, so a shortened path is exactly 70
    // characters long; a 100-character path loses its middle 30 characters, and a path of 70 or
    // fewer is shown whole.
    const int longest = 70;
    if (path.size() <= longest)
        return path;
    return path.left(20) + QStringLiteral("...") + path.right(longest - 23);
}

TChildKind KindOfFile(const QString& path)
{
    // The suffix is compared without regard to case, so "KFS370" also opens as a selection; any
    // other suffix, or none at all, opens as an order.
    return QFileInfo(path).suffix().compare(QLatin1String("kfs370"), Qt::CaseInsensitive) == 0 ? TChildKind::Selection
                                                                                               : TChildKind::Order;
}

} // namespace

void TMainForm::SetRecentFiles(TRecentFiles* recent)
{
    Recent = recent;
    RebuildRecentItems();
}

void TMainForm::RebuildRecentItems()
{
    // The old items are taken off the menu and deleted before the new ones are built, so repeated
    // rebuilds never stack duplicate entries.
    for (QAction* item : RecentItems)
        FileMenu->removeAction(item);
    qDeleteAll(RecentItems);
    RecentItems.clear();
    // With no recent list attached, the menu ends with no entries and the separator is hidden.
    const QStringList files = Recent ? Recent->Files() : QStringList();
    RecentSeparator->setVisible(!files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        QString shown = ShownPath(QDir::toNativeSeparators(files.at(i)));
        // An ampersand is doubled so that the menu shows it literally instead of turning the next
        // letter into an accelerator.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Entries are numbered from 1 ("&1 ...", "&2 ..."), so the digit acts as the accelerator;
        // the status tip keeps the full, unshortened path.
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), FileMenu);
        item->setObjectName(QStringLiteral("RecentFileItem%1").arg(i + 1));
        item->setStatusTip(files.at(i));
        const int number = i + 1;
        // Only the number is captured, so the path is read from the current list when the item is
        // clicked.
        connect(item, &QAction::triggered, this, [this, number] { OpenRecentFile(number); });
        FileMenu->addAction(item);
        RecentItems << item;
    }
}

void TMainForm::OpenRecentFile(int number)
{
    if (!Recent)
        return;
    // value() gives an empty string for a number outside the list, so a stale number does nothing.
    const QString path = Recent->Files().value(number - 1);
    if (path.isEmpty())
        return;
    // A missing file is dropped from the list and the menu is rebuilt before the error is shown.
    if (!QFileInfo::exists(path)) {
        Recent->Remove(path);
        RebuildRecentItems();
        ShowError(QStringLiteral("Файл \"%1\" не найден: он удалён, перемещён или недоступен.\r\n"
                                 "Файл убран из списка последних файлов.")
                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    OpenDocument(KindOfFile(path), path);
}

void TMainForm::RememberFile(TChildWindow* child)
{
    // Registry windows, new windows and windows without a file name are not remembered.
    if (!Recent || !child || child->Kind() == TChildKind::Registry || child->IsNew() || child->FileName().isEmpty())
        return;
    Recent->Add(child->FileName());
    RebuildRecentItems();
}
