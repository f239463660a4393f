/*
 * Modal editor of the price groups table. One tab page holds a grid, bound to a three-column model
 * of code, name and discount, and a navigator bound to that grid. Record copy and paste go through
 * the shared TRecClipBoard instance. done commits and posts any pending edit before the dialog may
 * close, so the dialog stays open while a post fails. Run ignores how the dialog ended.
 */
#include "config/ui/price_group_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/navigator.h"
#include "platform/db/ui/rec_clipboard.h"
#include "platform/db/ui/table_model.h"

TPriceGroupDlg::TPriceGroupDlg(TTable& priceGroups, QWidget* parent)
    : QDialog(parent), Table(priceGroups), PageControl(new QTabWidget),
      Navy(new TNavigator({{TNavButton::First, QStringLiteral("Первая")},
                           {TNavButton::Prior, QStringLiteral("Предыдущая")},
                           {TNavButton::Next, QStringLiteral("Следующая")},
                           {TNavButton::Last, QStringLiteral("Последняя")},
                           {TNavButton::Insert, QStringLiteral("Новая")},
                           {TNavButton::Edit, QStringLiteral("Редактировать")},
                           {TNavButton::Post, QStringLiteral("Записать изменения")},
                           {TNavButton::Cancel, QStringLiteral("Отказаться от изменений")},
                           {TNavButton::Refresh, QStringLiteral("Обновить экран")}})),
      GroupGrid(new TDataGrid),
      Model(new TTableModel(priceGroups,
                            {{QStringLiteral("GroupID"), QStringLiteral("Код группы"), 10, false},
                             {QStringLiteral("Name"), QStringLiteral("Наименование"), 28, false},
                             {QStringLiteral("Reduce_1"), QStringLiteral("Скидка, %"), 10, false}},
                            this))
{
    setObjectName(QStringLiteral("PriceGroupDlg"));
    setWindowTitle(QStringLiteral("Справочник ценновых групп (скидки)"));
    GroupGrid->setObjectName(QStringLiteral("Grid"));
    GroupGrid->SetTableModel(Model);
    GroupGrid->horizontalHeader()->setStretchLastSection(true);
    GroupGrid->CopyRecords = [this] { TRecClipBoard::Instance().Copy(Table, {}, {}, {}, {}, GroupGrid); };
    GroupGrid->PasteRecords = [this] {
        // A pending edit is posted before pasting; if that post fails, nothing is pasted.
        if (!Model->PostPending())
            return;
        // After at least one record is pasted, the current cell moves to the first column of the
        // row that Model->InsertRow() names, provided it is not negative.
        if (TRecClipBoard::Instance().Paste(Table) > 0 && Model->InsertRow() >= 0)
            GroupGrid->setCurrentIndex(Model->index(Model->InsertRow(), 0));
    };
    Navy->setObjectName(QStringLiteral("Navigator"));
    Navy->BindGrid(GroupGrid);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(Navy, 0, Qt::AlignLeft);
    pageLayout->addWidget(GroupGrid, 1);
    PageControl->addTab(page, QStringLiteral("Группы скидок"));

    auto* buttons = new QDialogButtonBox(this);
    // Only an OK button exists. Escape still rejects through QDialog, and both paths end in done.
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(buttons);
    resize(520, 360);
}

void TPriceGroupDlg::showEvent(QShowEvent* event)
{
    // Each show starts on the first tab.
    PageControl->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TPriceGroupDlg::done(int result)
{
    // The editor's text is committed first so that the post includes it. A failed post keeps the
    // dialog open.
    GroupGrid->CommitEdit();
    if (!Model->PostPending())
        return;
    QDialog::done(result);
}

void TPriceGroupDlg::Run(TTable& priceGroups, QWidget* parent)
{
    TPriceGroupDlg dialog(priceGroups, parent);
    // The result of exec is ignored, since changes are posted whichever way the dialog closes.
    dialog.exec();
}
