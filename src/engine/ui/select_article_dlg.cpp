/*
 * Builds the article chooser on the shared group chooser: a fixed tree of article groups and a
 * per-node filter in which a parent node covers its whole code range. A search row sits above the
 * grid, and its combo lists the grid's columns. Each change of the search text locates the first
 * row whose chosen field starts with that text. A change in the table's order selects the matching
 * search field through OrderChanged. Execute fills the combo, applies the first order and sets the
 * starting text in the callback that Run calls once the grid is filled.
 */
#include "engine/ui/select_article_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/table_model.h"

const QList<TGroupNode>& TSelectArticleDlg::Groups()
{
    // Built on the first call and shared by every dialog. The children of "Фурнитура" carry codes
    // from 201 to 226, inside the 200 to 299 range that NodeFilter gives their parent.
    static const QList<TGroupNode> groups = {
        {QStringLiteral("Фурнитура"),
         200,
         {{QStringLiteral("Замок со средним ПР"), 201},
          {QStringLiteral("Замок с фиксированным ПР"), 202},
          {QStringLiteral("Пов. замок со средним ПР"), 203},
          {QStringLiteral("Пов. замок с фиксированным ПР"), 204},
          {QStringLiteral("Механизм штульповый"), 205},
          {QStringLiteral("Удлинитель / Промежуточная передача"), 207},
          {QStringLiteral("Концевой запор"), 206},
          {QStringLiteral("Шпингалет"), 208},
          {QStringLiteral("Угловой переключатель"), 209},
          {QStringLiteral("Ножницы"), 210},
          {QStringLiteral("Средний запор"), 211},
          {QStringLiteral("Средний прижим"), 212},
          {QStringLiteral("Петля оконная"), 213},
          {QStringLiteral("Декоративная накладка"), 214},
          {QStringLiteral("Ответная планка"), 215},
          {QStringLiteral("Подкладка"), 216},
          {QStringLiteral("Защелка балконная"), 217},
          {QStringLiteral("Блокиратор"), 218},
          {QStringLiteral("Подъемник створки"), 219},
          {QStringLiteral("Прочий аксессуар"), 220},
          {QStringLiteral("Ручки оконная"), 221},
          {QStringLiteral("Замок дверной"), 222},
          {QStringLiteral("Петля дверная"), 223},
          {QStringLiteral("Ручка дверная"), 224},
          {QStringLiteral("Доводчик дверной"), 225},
          {QStringLiteral("Аксессуар дверной"), 226}}},
        {QStringLiteral("Прочие материалы"), 1000},
    };
    return groups;
}

TSelectArticleDlg::TSelectArticleDlg(QWidget* parent)
    : TGroupChooserDlg(QStringLiteral("Список"), Groups(), parent), SearchFieldCombo(new QComboBox),
      SearchEdit(new QLineEdit)
{
    setObjectName(QStringLiteral("SelectArticleDlg"));
    SearchFieldCombo->setObjectName(QStringLiteral("SearchFieldCombo"));
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setClearButtonEnabled(true);
    // Lets eventFilter below catch Up and Down typed in the search text.
    SearchEdit->installEventFilter(this);
    // The search row goes into the base's top panel, which must already have a vertical layout.
    auto* row = new QHBoxLayout;
    auto* byLabel = new QLabel(QStringLiteral("&Искать по"));
    byLabel->setBuddy(SearchFieldCombo);
    auto* findLabel = new QLabel(QStringLiteral("&Найти"));
    findLabel->setBuddy(SearchEdit);
    row->addWidget(byLabel);
    row->addWidget(SearchFieldCombo);
    row->addSpacing(8);
    row->addWidget(findLabel);
    row->addWidget(SearchEdit, 1);
    qobject_cast<QVBoxLayout*>(TopPanel->layout())->addLayout(row);
    // Every edit searches at once, so the grid follows the text as it is typed.
    connect(SearchEdit, &QLineEdit::textChanged, this, &TSelectArticleDlg::Search);
    // Keyboard order: tree, search field, search text, grid.
    setTabOrder(TreeView, SearchFieldCombo);
    setTabOrder(SearchFieldCombo, SearchEdit);
    setTabOrder(SearchEdit, Grid);
}

QString TSelectArticleDlg::NodeFilter(const QTreeWidgetItem& node, int code) const
{
    // A node with children covers its code's hundred: code 200 gives "Group >= 200 and Group <
    // 300". A leaf, such as 1000, which has no children, matches its code exactly.
    if (node.childCount() > 0)
        return QStringLiteral("Group >= %1 and Group < %2").arg(code).arg(code + 100);
    return QStringLiteral("Group=%1").arg(code);
}

bool TSelectArticleDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SearchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down hand the focus to the grid without moving its row, and the key is consumed.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Grid->setFocus();
            return true;
        }
    }
    return TGroupChooserDlg::eventFilter(watched, event);
}

void TSelectArticleDlg::OrderChanged(const QString& field)
{
    // The combo stores its fields in upper case, so the field is matched in the same form. A field
    // that no column shows leaves the search field unchanged.
    const int entry = SearchFieldCombo->findData(field.toUpper());
    if (entry >= 0)
        SearchFieldCombo->setCurrentIndex(entry);
}

void TSelectArticleDlg::showEvent(QShowEvent* event)
{
    TGroupChooserDlg::showEvent(event);
    // When a linked field is set, its text replaces the search text. Signals are not blocked here,
    // so the search runs at once.
    if (Linked.IsSet())
        SearchEdit->setText(LinkedFieldText(Linked));
    // The dialog always opens with the cursor in the search text.
    SearchEdit->setFocus();
}

void TSelectArticleDlg::Search(const QString& text)
{
    // With no table, a closed table, an empty text or no search field, the grid stays where it is;
    // clearing the text therefore keeps the current row.
    if (!Table || !Table->Active() || text.isEmpty() || SearchFieldCombo->currentIndex() < 0)
        return;
    const QString field = SearchFieldCombo->currentData().toString();
    // The match is partial and case-insensitive: "руч" finds the first row whose field begins with
    // "Руч". When nothing matches, the grid does not move.
    if (Table->Locate(field, text, loCaseInsensitive | loPartialKey))
        ShowCurrentRow();
}

bool TSelectArticleDlg::Execute(TTable& table, const QString& keyField, const QString& caption, int expandGroup,
                                int selectGroup, const TLinkedField& linked, const QString& searchText,
                                const QString& sortField, const QStringList& columns)
{
    return Run(table, keyField, caption, expandGroup, selectGroup, linked, columns, [&] {
        // One search field per column; a title click makes its field the search field too.
        SearchFieldCombo->clear();
        for (const TGridColumn& column : Model->Columns())
            SearchFieldCombo->addItem(column.Title, column.Field.toUpper());
        // An empty column list leaves no search field, and Search then does nothing.
        SearchFieldCombo->setCurrentIndex(SearchFieldCombo->count() > 0 ? 0 : -1);
        // The combo is filled before this step so that OrderChanged can find the sort field among
        // its entries.
        if (!sortField.isEmpty())
            SortBy(sortField.toUpper());
        // setText emits no signal when the text is unchanged. Signals are therefore blocked, and
        // Search is called once by hand whether or not the text differs.
        SearchEdit->blockSignals(true);
        SearchEdit->setText(searchText);
        SearchEdit->blockSignals(false);
        Search(searchText);
        SearchEdit->setFocus();
    });
}
