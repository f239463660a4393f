// The second page of the fittings dialog: the additional complects of the sash shown.
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/data_module.h"
#include "engine/engine_hooks.h"
#include "engine/param_lookups.h"
#include "engine/ui/select_complect_dlg.h"
#include "engine/ui/set_furn_dlg.h"

using namespace Engine;

// Builds the page as the list with its caption on the left, taking the spare width, and the Add
// and Delete buttons stacked at its right; the list's events also pass through the dialog's
// eventFilter.
QWidget* TSetFurnDlg::BuildExtraPage()
{
    ComplectListView = new QListWidget;
    ComplectListView->setObjectName(QStringLiteral("ComplectListView"));
    ComplectListView->installEventFilter(this);
    AddComplectBut = new QPushButton(QStringLiteral("&Добавить..."));
    AddComplectBut->setObjectName(QStringLiteral("AddComplectBut"));
    AddComplectBut->setToolTip(QStringLiteral("Добавить комплект (Insert)"));
    DeleteComplectBut = new QPushButton(QStringLiteral("&Удалить"));
    DeleteComplectBut->setObjectName(QStringLiteral("DeleteComplectBut"));
    DeleteComplectBut->setToolTip(QStringLiteral("Удалить комплект (Delete)"));
    // Without auto-default, a focused button does not take over Enter, so Enter keeps going to the
    // dialog's own default button.
    for (QPushButton* button : {AddComplectBut, DeleteComplectBut})
        button->setAutoDefault(false);
    connect(AddComplectBut, &QPushButton::clicked, this, &TSetFurnDlg::AddComplectButClick);
    connect(DeleteComplectBut, &QPushButton::clicked, this, &TSetFurnDlg::DeleteComplectButClick);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddComplectBut);
    buttons->addWidget(DeleteComplectBut);
    buttons->addStretch();
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* list = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Дополнительные &комплекты створки"));
    caption->setBuddy(ComplectListView);
    list->addWidget(caption);
    list->addWidget(ComplectListView);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
    return page;
}

// Rebuilds the list from the codes, numbering rows from 1 and storing each code under
// Qt::UserRole, where ExtraComplects reads it back; a code without a catalog name shows the
// warning text instead of a name.
void TSetFurnDlg::ShowExtraComplects(const QStringList& codes)
{
    const int row = ComplectListView->currentRow();
    ComplectListView->clear();
    for (int i = 0; i < codes.size(); ++i) {
        QString name;
        const bool known = TryComplectName(codes.at(i), name);
        auto* item = new QListWidgetItem(QStringLiteral("%1. ").arg(i + 1) +
                                         (known ? name : QStringLiteral("------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------")));
        item->setData(Qt::UserRole, codes.at(i));
        item->setToolTip(codes.at(i));
        ComplectListView->addItem(item);
    }
    // The previous current row is clamped into the new range: row 4 with 3 codes left becomes row
    // 2, and no selection (-1) becomes row 0.
    if (!codes.isEmpty())
        ComplectListView->setCurrentRow(qBound(0, row, static_cast<int>(codes.size()) - 1));
    // The label and the Delete button follow whether any additional complect remains.
    DopCompExistsLab->setVisible(!codes.isEmpty());
    DeleteComplectBut->setEnabled(!codes.isEmpty());
}

// Reads the codes back in row order, so the store gets exactly what the list shows, duplicates
// included.
QStringList TSetFurnDlg::ExtraComplects() const
{
    QStringList codes;
    for (int i = 0; i < ComplectListView->count(); ++i)
        codes << ComplectListView->item(i)->data(Qt::UserRole).toString();
    return codes;
}

// Cancelling the chooser or choosing nothing leaves the list as it was.
void TSetFurnDlg::AddComplectButClick()
{
    TSelectComplectDlg chooser(this);
    if (!chooser.Execute(EngineCatalog().T_FrnComp, QStringLiteral("ID"), QString(), 0, 0, {},
                         {QStringLiteral("Name")}) ||
        chooser.Selected().isEmpty())
        return;
    QStringList codes = ExtraComplects();
    codes << chooser.Selected();
    ShowExtraComplects(codes);
    // The added complect is the last row, so it becomes current.
    ComplectListView->setCurrentRow(static_cast<int>(codes.size()) - 1);
}

void TSetFurnDlg::DeleteComplectButClick()
{
    // -1 means no row is selected, so there is nothing to remove.
    const int row = ComplectListView->currentRow();
    if (row < 0)
        return;
    QStringList codes = ExtraComplects();
    codes.removeAt(row);
    ShowExtraComplects(codes);
    // The line that moved up into the place, or the last one.
    if (!codes.isEmpty())
        ComplectListView->setCurrentRow(qMin(row, static_cast<int>(codes.size()) - 1));
}
