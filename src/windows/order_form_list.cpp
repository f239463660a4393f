// The order window's position list and the sketch and summary of the current position: rows,
// selection, included flags, sorting and moving rows.
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "engine/param_lookups.h"
#include "model/order.h"
#include "windows/document_undo.h"
#include "windows/entry_list_view.h"
#include "windows/order_form.h"
#include "windows/position_list_model.h"
#include "windows/position_sketch.h"

namespace {

// The panel beside the list; a click on its free area opens the order header.
class TInfoPanel : public QFrame
{
public:
    explicit TInfoPanel(std::function<void()> clicked) : Clicked(std::move(clicked))
    {
        setObjectName(QStringLiteral("Panel1"));
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && Clicked)
            Clicked();
    }

private:
    std::function<void()> Clicked;
};

QString NameOr(const QString& name, const QString& fallback) { return name.isEmpty() ? fallback : name; }

} // namespace

void TOrderForm::CreateList()
{
    Model = new TPositionListModel(*OrderObject, this);
    SetUpList(Model, TPositionListModel::colPosNo, TPositionListModel::colName);
    QHeaderView* header = List->header();
    header->setStretchLastSection(false);
    // Widths come from FitColumns: the view's own sizing to contents asks the style for every
    // cell of every row, which a long order cannot afford on each change.
    for (int column = 0; column < TPositionListModel::ColumnCount; ++column)
        header->setSectionResizeMode(column, column == TPositionListModel::colName ? QHeaderView::Stretch
                                                                                    : QHeaderView::Interactive);
    connect(List, &QAbstractItemView::doubleClicked, this, [this] { EditPosition(); });
    connect(List, &TEntryListView::EnterPressed, this, [this] { EditPosition(); });
}

void TOrderForm::HeaderClicked(int section)
{
    if (section == TPositionListModel::colPosNo)
        SortPosItemClick();
    else if (section == TPositionListModel::colName)
        SortNameItemClick();
}

QWidget* TOrderForm::CreateInfoPanel()
{
    auto* panel = new TInfoPanel([this] { PropertyItemClick(); });
    Sketch = new TPositionSketch;
    Info = new QPlainTextEdit;
    Info->setObjectName(QStringLiteral("ConstructionInfo"));
    Info->setReadOnly(true);
    Info->setLineWrapMode(QPlainTextEdit::NoWrap);
    Info->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(Sketch, 3);
    layout->addWidget(Info, 2);
    panel->setMinimumWidth(300);
    return panel;
}

QList<int> TOrderForm::SelectedRows() const { return List->SelectedRows(); }

// The catalogue names of the current position's parameters, then its complects.
void TOrderForm::UpdateInfo()
{
    Info->clear();
    const int row = SelectedRow();
    const TokfConstruction* p = row >= 0 && row < OrderObject->PositionCount() ? &OrderObject->Position(row) : nullptr;
    Sketch->SetPosition(p);
    if (!p)
        return;
    QStringList lines;
    // A look-up that fails leaves the summary as far as it got.
    try {
        lines << QStringLiteral("Фурнитура: %1").arg(Engine::SystemName(p->FurnSys));
        // Positions carry the keeper system here, which the system list may not hold.
        lines << QStringLiteral("Профиль: %1").arg(NameOr(Engine::SystemName(p->ProfSys), Engine::KeeperSystemName(p->ProfSys)));
        lines << QStringLiteral("Цвет: %1").arg(Engine::ColorName(p->Color));
        lines << QStringLiteral("Фальц: %1").arg(Engine::FalzName(p->FalzType));
        lines << QStringLiteral("Дорнмасс (ств 1 / ств 2): %1 / %2")
                     .arg(Engine::DornName(p->Flugel1.DornType), Engine::DornName(p->Flugel2.DornType));
        lines << QStringLiteral("Тип штульпа: %1").arg(Engine::StulpName(p->StulpType));
        lines << QStringLiteral("Тип створки: %1").arg(Engine::OpenTypeName(p->OpenType));
        QStringList complects;
        p->ComplectNames(complects);
        lines << complects;
    } catch (const std::exception&) {
    }
    Info->setPlainText(lines.join(u'\n'));
    Info->moveCursor(QTextCursor::Start);
}

void TOrderForm::SortPosItemClick()
{
    TUndoStep step(History(), QStringLiteral("сортировка по позициям"));
    OrderObject->SortByPosNo();
    Model->RowsChanged();
    MarkChanged();
    UpdateInfo();
    Refresh();
}

void TOrderForm::SortNameItemClick()
{
    TUndoStep step(History(), QStringLiteral("сортировка по изделиям"));
    OrderObject->SortByName();
    Model->RowsChanged();
    MarkChanged();
    UpdateInfo();
    Refresh();
}

void TOrderForm::MoveInDocument(int from, int to) { OrderObject->Move(from, to); }

void TOrderForm::SelectAllItemClick()
{
    List->selectAll();
    UpdateCommands(Frame);
}
