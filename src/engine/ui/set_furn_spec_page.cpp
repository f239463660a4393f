// The third page of the fittings dialog: the specification the choice gives, with corrections
// by hand.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/article_lookups.h"
#include "engine/ui/change_furn_dlg.h"
#include "engine/ui/set_furn_dlg.h"
#include "foundation/formats.h"
#include "model/construction.h"
#include "model/pricing.h"

using namespace Engine;

namespace {

// Column order of the list: each value indexes both Titles and the values array in FillItems, so
// the enum, the titles and that array must change together; ColumnCount sizes both arrays.
enum TColumn {
    colNo,
    colArticle1,
    colArticle2,
    colLength,
    colSide,
    colCount,
    colName,
    colPrice,
    colCost,
    colComplect,
    colComment,
    ColumnCount
};

// Header texts in TColumn order, converted from UTF-8 in BuildSpecPage.
const char* const Titles[ColumnCount] = {"№",         "Артикул #1", "Артикул #2",   "Длина, мм",
                                         "Сторона №", "Кол.",       "Наименование", "Цена",
                                         "Стоимость", "Комплект",   "Комментарий"};

// Where a list row comes from: the sash (0, 1) and the line, or -1 for the separator.
constexpr int SashRole = Qt::UserRole;
// Both roles are stored only on the colNo cell of a row, which is where LineOf reads them back.
constexpr int LineRole = Qt::UserRole + 1;

// Cells are selectable and enabled but never editable, so every change goes through the buttons;
// numeric columns are right-aligned. The table takes ownership on setItem.
QTableWidgetItem* Cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// What a line costs, as the position's material list counts it: articles cut to length by the
// metre, the others by the piece.
float Quantity(const TokfFurnItem& item)
{
    // Computed in double before narrowing: Length 1500 mm and Count 2 give 1500 * 2 / 1000 = 3.0;
    // Length 0 (or negative) and Count 4 give 4.
    return item.Length > 0 ? static_cast<float>(static_cast<double>(item.Length) * item.Count / 1000.0)
                           : static_cast<float>(item.Count);
}

} // namespace

// Builds the table, a stack whose page 0 is the "calculating" label and page 1 the table, and the
// button bar with the cost panel. PageChanged switches the stack; FillItems fills the table; the
// buttons and a double-click edit the complects behind the rows.
QWidget* TSetFurnDlg::BuildSpecPage()
{
    ItemListView = new QTableWidget(0, ColumnCount);
    ItemListView->setObjectName(QStringLiteral("ItemListView"));
    QStringList titles;
    for (const char* title : Titles)
        titles << QString::fromUtf8(title);
    ItemListView->setHorizontalHeaderLabels(titles);
    ItemListView->verticalHeader()->hide();
    ItemListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ItemListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemListView->setAlternatingRowColors(true);
    ItemListView->setWordWrap(false);
    ItemListView->verticalHeader()->setDefaultSectionSize(ItemListView->fontMetrics().height() + 8);
    ItemListView->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    // Events of the table also reach this dialog's eventFilter before the table handles them.
    ItemListView->installEventFilter(this);
    // A double-click acts as the Edit button on the current row.
    connect(ItemListView, &QTableWidget::cellDoubleClicked, this, [this] { EditArticleButClick(); });

    auto* calculating = new QLabel(QStringLiteral("Расчет комплекта фурнитуры..."));
    calculating->setAlignment(Qt::AlignCenter);
    ItemStack = new QStackedWidget;
    ItemStack->addWidget(calculating);
    ItemStack->addWidget(ItemListView);
    // The table is shown by default; the label appears only while PageChanged recalculates.
    ItemStack->setCurrentWidget(ItemListView);

    CostPanel = new QLabel;
    CostPanel->setObjectName(QStringLiteral("CostPanel"));
    CostPanel->setFrameShape(QFrame::Panel);
    CostPanel->setFrameShadow(QFrame::Sunken);
    CostPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CostPanel->setMinimumWidth(140);
    AddArticleBut = new QPushButton(QStringLiteral("&Добавить..."));
    AddArticleBut->setObjectName(QStringLiteral("AddArticleBut"));
    EditArticleBut = new QPushButton(QStringLiteral("&Изменить..."));
    EditArticleBut->setObjectName(QStringLiteral("EditArticleBut"));
    DeleteArticleBut = new QPushButton(QStringLiteral("&Удалить"));
    DeleteArticleBut->setObjectName(QStringLiteral("DeleteArticleBut"));
    NoRecalcCheck = new QCheckBox(QStringLiteral("Не пересчитывать комплект"));
    NoRecalcCheck->setObjectName(QStringLiteral("NoRecalcCheck"));
    // Without auto-default, focusing one of these buttons does not make it the button Enter
    // presses.
    for (QPushButton* button : {AddArticleBut, EditArticleBut, DeleteArticleBut})
        button->setAutoDefault(false);
    connect(AddArticleBut, &QPushButton::clicked, this, &TSetFurnDlg::AddArticleButClick);
    connect(EditArticleBut, &QPushButton::clicked, this, &TSetFurnDlg::EditArticleButClick);
    connect(DeleteArticleBut, &QPushButton::clicked, this, &TSetFurnDlg::DeleteArticleButClick);

    auto* bar = new QHBoxLayout;
    bar->addWidget(AddArticleBut);
    bar->addWidget(EditArticleBut);
    bar->addWidget(DeleteArticleBut);
    bar->addWidget(NoRecalcCheck);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Стоимость:")));
    bar->addWidget(CostPanel);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ItemStack, 1);
    layout->addLayout(bar);
    return page;
}

// Acts only when page TS_3 becomes current and a construction is loaded. Unless the protected
// lines may be kept, RecalculateAsking must succeed; a false result returns the user to the first
// page without refilling the table.
void TSetFurnDlg::PageChanged(int index)
{
    if (index != PC->indexOf(TS_3) || !Construction)
        return;
    ItemStack->setCurrentIndex(0);
    // repaint rather than update paints the label at once, since the work that follows runs before
    // control returns to the event loop.
    ItemStack->repaint();
    // Protected lines are shown as they stand while the choice is the one they came from.
    const bool keep = NoRecalcCheck->isChecked() && !ChoiceChanged();
    if (!keep && !RecalculateAsking()) {
        ItemStack->setCurrentWidget(ItemListView);
        PC->setCurrentWidget(TS_1);
        return;
    }
    FillItems();
    ItemStack->setCurrentWidget(ItemListView);
    ItemListView->setFocus();
}

// Rebuilds the whole table from the complects: the first sash's lines, then, if the second sash
// has a complect, a shaded separator row and its lines. Numbering restarts at 1 for each sash. The
// total of both goes to CostPanel, and the previous row position is reselected.
void TSetFurnDlg::FillItems()
{
    // Read before clearing, because setRowCount(0) drops the current row.
    const int keep = ItemListView->currentRow();
    ItemListView->setRowCount(0);
    TMoney total;
    const auto list = [&](TokfFlugel& flugel, int sash) {
        // A sash without a complect adds no rows.
        if (!flugel.Complect)
            return;
        const TokfFurnComp& complect = *flugel.Complect;
        for (int i = 0; i < complect.ItemCount(); ++i) {
            const TokfFurnItem& item = complect.Item(i);
            TArticleInfo info;
            ArticleInfo(item.ID, true, info);
            const TMoney price = ArticlePrice(item.ID, true);
            // Cost is price times Quantity: a price of 120 per metre and 3.0 metres gives 360,
            // summed into total.
            const TMoney cost = price * static_cast<long double>(Quantity(item));
            total += cost;
            const int row = ItemListView->rowCount();
            ItemListView->insertRow(row);
            // Filled in TColumn order; an empty Length cell means a piece article, and price and
            // cost show four decimals.
            const QString values[ColumnCount] = {
                QStringLiteral("%1.").arg(i + 1),
                info.ProdArticle,
                info.ProdArticle2,
                item.Length == 0 ? QString() : Formats().FormatFloat(item.Length, 1),
                QString::number(item.SideNo),
                QString::number(item.Count),
                info.Name,
                Formats().FormatFloat(price.ToDouble(), 4),
                Formats().FormatFloat(cost.ToDouble(), 4),
                item.ParentComplect,
                item.Comment,
            };
            for (int c = 0; c < ColumnCount; ++c)
                ItemListView->setItem(row, c,
                                      Cell(values[c], c == colNo || c == colLength || c == colSide || c == colCount ||
                                                          c == colPrice || c == colCost));
            // The row's origin travels with its colNo cell, so LineOf maps a row to its line even
            // though the separator shifts the second sash's rows.
            ItemListView->item(row, colNo)->setData(SashRole, sash);
            ItemListView->item(row, colNo)->setData(LineRole, i);
            ItemListView->item(row, colArticle1)->setToolTip(item.ID);
            ItemListView->item(row, colName)->setToolTip(info.Name);
        }
    };
    list(Construction->Flugel1, 0);
    // Without a first-sash complect the separator becomes row 0.
    if (Construction->Flugel2.Complect) {
        const int row = ItemListView->rowCount();
        ItemListView->insertRow(row);
        // The second sash's lines follow a shaded blank row.
        for (int c = 0; c < ColumnCount; ++c) {
            ItemListView->setItem(row, c, Cell(QString()));
            ItemListView->item(row, c)->setBackground(ItemListView->palette().color(QPalette::Mid));
            // Enabled only, so the separator cannot be selected by clicking; its SashRole of -1
            // also makes LineOf reject it.
            ItemListView->item(row, c)->setFlags(Qt::ItemIsEnabled);
        }
        ItemListView->item(row, colNo)->setData(SashRole, -1);
        list(Construction->Flugel2, 1);
    }
    ItemListView->resizeColumnsToContents();
    // Stretch is set again on the name column after the content fit.
    ItemListView->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    CostPanel->setText(Formats().FormatFloat(total.ToDouble(), 4));
    // A former current row of -1 selects row 0, one past the new end selects the last row; an
    // empty table selects nothing.
    if (ItemListView->rowCount() > 0)
        ItemListView->selectRow(qBound(0, keep, ItemListView->rowCount() - 1));
}

// False for a negative row, a row without a colNo cell, the separator, a sash without a complect
// or an index outside the complect. Sash 1 means Flugel2 and any other non-negative value Flugel1.
bool TSetFurnDlg::LineOf(int row, TokfFurnComp*& complect, int& index) const
{
    complect = nullptr;
    const QTableWidgetItem* first = row >= 0 ? ItemListView->item(row, colNo) : nullptr;
    if (!first || first->data(SashRole).toInt() < 0)
        return false;
    TokfFlugel& flugel = first->data(SashRole).toInt() == 1 ? Construction->Flugel2 : Construction->Flugel1;
    index = first->data(LineRole).toInt();
    complect = flugel.Complect.get();
    return complect && index >= 0 && index < complect->ItemCount();
}

// New lines always go to the first sash's complect; without one the button does nothing. The
// editor opens with an empty article, side 0, no comment, length 0 and count 1; cancelling or
// leaving the article empty adds nothing.
void TSetFurnDlg::AddArticleButClick()
{
    if (!Construction || !Construction->Flugel1.Complect)
        return;
    TChangeFurnDlg editor(this);
    if (!editor.Execute(QString(), 0, QString(), 0, 1) || editor.Article.isEmpty())
        return;
    Construction->Flugel1.Complect->AddItem(editor.Article, QString(), QString(), false, editor.Length, editor.Comment,
                                            editor.Count, editor.SideNo);
    FillItems();
    // Any hand change sets the no-recalculation box, so the next visit to this page keeps the
    // corrections while the choice stays the same; Touched marks the dialog as changed.
    NoRecalcCheck->setChecked(true);
    Touched = true;
}

// Opens the current row's line in the editor and writes the fields back into that same item, which
// stays valid as nothing is added or removed in between.
void TSetFurnDlg::EditArticleButClick()
{
    TokfFurnComp* complect = nullptr;
    int index = 0;
    if (!LineOf(ItemListView->currentRow(), complect, index))
        return;
    TokfFurnItem& item = complect->Item(index);
    TChangeFurnDlg editor(this);
    if (!editor.Execute(item.ID, item.SideNo, item.Comment, item.Length, item.Count) || editor.Article.isEmpty())
        return;
    item.ID = editor.Article;
    item.Count = editor.Count;
    item.Length = static_cast<float>(editor.Length);
    item.Comment = editor.Comment;
    item.SideNo = editor.SideNo;
    FillItems();
    NoRecalcCheck->setChecked(true);
    Touched = true;
}

// Deletes without asking; FillItems then renumbers the remaining lines and reselects the same row
// position, clamped to the new end.
void TSetFurnDlg::DeleteArticleButClick()
{
    TokfFurnComp* complect = nullptr;
    int index = 0;
    if (!LineOf(ItemListView->currentRow(), complect, index))
        return;
    complect->DeleteItem(index);
    FillItems();
    NoRecalcCheck->setChecked(true);
    Touched = true;
}
