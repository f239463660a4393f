/*
 * Builds a row of tool buttons from a list of entries and runs them against a data grid's table
 * model. Each click emits Clicked, which BindGrid connects to Run. Run commits any open cell
 * editor, then moves the grid's current index or calls the table's edit, post, cancel or refresh,
 * and shows any exception in an error box. UpdateButtons enables each button from the table's
 * activity, state and emptiness and the model's read-only flag; it runs after every command and
 * whenever the table reports a state change or a data reset.
 */
#include "platform/db/ui/navigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/table_model.h"

namespace {
// Gives the text each button shows; a value the switch does not list gets an empty text.
QString Glyph(TNavButton b)
{
    switch (b) {
    case TNavButton::First: return QStringLiteral("|◀");
    case TNavButton::PriorPage: return QStringLiteral("◀◀");
    case TNavButton::Prior: return QStringLiteral("◀");
    case TNavButton::Next: return QStringLiteral("▶");
    case TNavButton::NextPage: return QStringLiteral("▶▶");
    case TNavButton::Last: return QStringLiteral("▶|");
    case TNavButton::Insert: return QStringLiteral("+");
    case TNavButton::Edit: return QStringLiteral("✎");
    case TNavButton::Post: return QStringLiteral("✔");
    case TNavButton::Cancel: return QStringLiteral("✘");
    case TNavButton::Refresh: return QStringLiteral("↻");
    }
    return {};
}
} // namespace

TNavigator::TNavigator(const QList<TEntry>& buttons, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Buttons are laid out in list order. An entry listed twice gets two widgets that both emit
    // the same value, but Buttons keeps only the later one, so UpdateButtons reaches only that
    // one.
    for (const TEntry& entry : buttons) {
        auto* button = new QToolButton(this);
        button->setText(Glyph(entry.Button));
        button->setToolTip(entry.Hint);
        button->setStatusTip(entry.Hint);
        button->setAutoRaise(true);
        button->setMinimumWidth(26);
        layout->addWidget(button);
        Buttons.insert(entry.Button, button);
        Order << entry.Button;
        const TNavButton which = entry.Button;
        connect(button, &QToolButton::clicked, this, [this, which] { emit Clicked(which); });
    }
}

void TNavigator::BindGrid(TDataGrid* grid)
{
    Grid = grid;
    // Disconnecting before connecting leaves exactly one Clicked-to-Run connection however often
    // BindGrid is called, so one click runs one command.
    disconnect(this, &TNavigator::Clicked, this, &TNavigator::Run);
    connect(this, &TNavigator::Clicked, this, &TNavigator::Run);
    // A window that binds its grid on every activation must not multiply the connections.
    if (TTableModel* model = grid ? grid->TableModel() : nullptr) {
        connect(&model->Table(), &TTable::StateChanged, this, &TNavigator::UpdateButtons, Qt::UniqueConnection);
        connect(&model->Table(), &TTable::DataReset, this, &TNavigator::UpdateButtons, Qt::UniqueConnection);
    }
    UpdateButtons();
}

void TNavigator::UpdateButtons()
{
    TTableModel* model = Grid ? Grid->TableModel() : nullptr;
    const bool active = model && model->Table().Active();
    // Any state other than Browse counts as editing, inserting included, so Post and Cancel are
    // enabled for a new row too.
    const bool editing = active && model->Table().State() != TDataSetState::Browse;
    const bool rows = active && !model->Table().IsEmpty();
    const bool canModify = active && model->CanModify();
    const auto enable = [this](TNavButton b, bool on) {
        if (QToolButton* button = Buttons.value(b))
            button->setEnabled(on);
    };
    for (TNavButton b : {TNavButton::First, TNavButton::PriorPage, TNavButton::Prior, TNavButton::Next,
                         TNavButton::NextPage, TNavButton::Last})
        enable(b, rows);
    enable(TNavButton::Insert, canModify);
    enable(TNavButton::Edit, canModify && rows && !editing);
    enable(TNavButton::Post, editing);
    enable(TNavButton::Cancel, editing);
    enable(TNavButton::Refresh, active);
}

void TNavigator::Run(TNavButton which)
{
    TTableModel* model = Grid ? Grid->TableModel() : nullptr;
    if (!model || !model->Table().Active())
        return;
    TTable& table = model->Table();
    // An open cell editor is handed to the model first, so the command sees the value being typed.
    Grid->CommitEdit();
    const int rows = model->rowCount();
    // With no current index, row 0 is used; an invalid index's column is -1, hence the qMax.
    const int current = Grid->currentIndex().isValid() ? Grid->currentIndex().row() : 0;
    const int column = qMax(0, Grid->currentIndex().column());
    // A page is as many rows as the grid shows at once.
    const int rowHeight = qMax(1, Grid->rowHeight(qMax(0, current)));
    // For example, a 300-pixel viewport with 20-pixel rows gives 300 / 20 - 1 = 14 rows per page,
    // never fewer than 1.
    const int page = qMax(1, Grid->viewport()->height() / rowHeight - 1);
    // Targets are clamped into the table: from row 3, PriorPage with a page of 14 goes to row 0,
    // not -11. With no rows nothing moves, which also keeps qBound from getting an upper bound of
    // -1.
    const auto go = [&](int row) {
        if (rows > 0)
            Grid->setCurrentIndex(model->index(qBound(0, row, rows - 1), column));
    };
    try {
        switch (which) {
        case TNavButton::First: go(0); break;
        case TNavButton::PriorPage: go(current - page); break;
        case TNavButton::Prior: go(current - 1); break;
        case TNavButton::Next: go(current + 1); break;
        case TNavButton::NextPage: go(current + page); break;
        case TNavButton::Last: go(rows - 1); break;
        case TNavButton::Insert: Grid->InsertRow(); break;
        case TNavButton::Edit:
            // MoveTo may post a row left in edit; the row goes into edit only when that succeeds
            // and the table is then in Browse.
            if (model->MoveTo(current) && table.State() == TDataSetState::Browse)
                table.Edit();
            break;
        case TNavButton::Post: model->PostPending(); break;
        case TNavButton::Cancel: table.Cancel(); break;
        case TNavButton::Refresh:
            // If the post fails, its error box has already been shown and the table is not
            // refreshed, so the pending row stays open.
            if (model->PostPending())
                table.Refresh();
            break;
        }
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    UpdateButtons();
}
