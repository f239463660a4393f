#include "config/ui/price_group_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/ui/data_grid.h"
#include "foundation/ui/navigator.h"
#include "foundation/ui/rec_clipboard.h"
#include "foundation/ui/table_model.h"
#include "platform/db/table.h"

TPriceGroupDlg::TPriceGroupDlg(TTable& priceGroups, QWidget* parent)
    : QDialog(parent),
      Table(priceGroups),
      PageControl(new QTabWidget),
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
      EffectLabel(new QLabel),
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
        if (!Model->PostPending())
            return;
        if (TRecClipBoard::Instance().Paste(Table) > 0 && Model->InsertRow() >= 0)
            GroupGrid->setCurrentIndex(Model->index(Model->InsertRow(), 0));
    };
    Navy->setObjectName(QStringLiteral("Navigator"));
    Navy->BindGrid(GroupGrid);

    // The stored value is a markup: positive raises the prices, negative lowers them. The column's
    // title says "discount", so the dialog shows what the value does before anybody trusts it.
    const QString meaning = QStringLiteral("Положительное значение повышает цены группы (наценка), отрицательное "
                                           "снижает их (скидка): 15 — цены на 15 % выше, -15 — на 15 % ниже.");
    GroupGrid->setToolTip(meaning);
    auto* meaningLabel = new QLabel(meaning);
    meaningLabel->setObjectName(QStringLiteral("MeaningLabel"));
    meaningLabel->setWordWrap(true);
    EffectLabel->setObjectName(QStringLiteral("EffectLabel"));
    EffectLabel->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    connect(&Table, &TTable::CurrentChanged, this, [this] { ShowEffect(); });
    connect(&Table, &TTable::RowUpdated, this, [this] { ShowEffect(); });
    connect(&Table, &TTable::StateChanged, this, [this] { ShowEffect(); });
    connect(&Table, &TTable::DataReset, this, [this] { ShowEffect(); });

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(Navy, 0, Qt::AlignLeft);
    pageLayout->addWidget(GroupGrid, 1);
    pageLayout->addWidget(meaningLabel);
    pageLayout->addWidget(EffectLabel);
    PageControl->addTab(page, QStringLiteral("Группы скидок"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(buttons);
    resize(560, 400);
    ShowEffect();
}

// What the current row's value does to a price of 100.
void TPriceGroupDlg::ShowEffect()
{
    if (!Table.Active() || Table.IsEmpty()) {
        EffectLabel->clear();
        return;
    }
    const TField* value = Table.FindField(QStringLiteral("Reduce_1"));
    const TField* name = Table.FindField(QStringLiteral("Name"));
    const double markup = value && !value->IsNull() ? value->AsFloat() : 0.0;
    const QString effect = markup > 0   ? QStringLiteral("наценка %1 %").arg(Formats().FormatFloat(markup, 2))
                           : markup < 0 ? QStringLiteral("скидка %1 %").arg(Formats().FormatFloat(-markup, 2))
                                        : QStringLiteral("цены без изменения");
    EffectLabel->setText(
        QStringLiteral("«%1»: цена 100,00 → %2 (%3)")
            .arg(name ? name->AsString() : QString(), Formats().FormatFloat(100.0 + markup, 2), effect));
}

void TPriceGroupDlg::showEvent(QShowEvent* event)
{
    PageControl->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TPriceGroupDlg::done(int result)
{
    GroupGrid->CommitEdit();
    if (!Model->PostPending())
        return;
    QDialog::done(result);
}

void TPriceGroupDlg::Run(TTable& priceGroups, QWidget* parent)
{
    TPriceGroupDlg dialog(priceGroups, parent);
    dialog.exec();
}
