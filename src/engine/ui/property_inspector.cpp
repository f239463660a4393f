/*
 * Shows a sash's complect properties as a two-column tree: one bold group item per complect slot
 * and, under it, one editable row per property. A delegate draws each row's value cell as a closed
 * combo box and edits it with an open one. SetRows fills the groups from TPropertyRow records and
 * keeps each row's tag, choices and decade in item data under fixed roles; Rows, RowItem and
 * SetValue read those roles back. Groups are created once in the constructor and afterwards only
 * hidden or shown. The key and focus overrides move only between the rows of the visible groups.
 */
#include "engine/ui/property_inspector.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace Engine;

namespace {

// Roles on column 1 of a property row. RowRole marks the item as a property; group items lack it,
// so they are neither drawn as a list nor edited. ValuesRole holds the row's choices and
// DecadeRole its decade for Rows. RowRole equals Qt::UserRole, but it sits on column 1, so it does
// not clash with the tag kept under Qt::UserRole on column 0.
enum TRole { RowRole = Qt::UserRole, ValuesRole, DecadeRole };

// Captions indexed by slot, in the same order as Groups.
const char* const GroupCaptions[ComplectSlotCount] = {
    "Свойства комплекта", "Свойства ручки",     "Свойства петель",      "Свойства замка",
    "Свойства цилиндра",  "Свойства доводчика", "Свойства шпингалетов",
};

// The value cell: drawn as a closed drop-down list, edited with an open one.
class TValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Group items and the caption column keep the plain item look.
        if (index.column() != 1 || !index.data(RowRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionComboBox box;
        // Inset by one pixel on every side so the boxes of neighbouring rows do not touch.
        box.rect = option.rect.adjusted(1, 1, -1, -1);
        // Forced enabled so the box is never drawn greyed, whatever state the view passes in.
        box.state = option.state | QStyle::State_Enabled;
        box.currentText = index.data().toString();
        box.palette = option.palette;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, widget);
        style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Room for the drop-down frame around the value.
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width(), size.height() + 8};
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Returning null leaves group items and the caption column without an editor, so no edit
        // starts there.
        if (index.column() != 1 || !index.data(RowRole).toBool())
            return nullptr;
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(ValuesRole).toStringList());
        // A choice ends the editing at once, as one expects of a list.
        QObject::connect(combo, &QComboBox::activated, combo, [this, combo] {
            // createEditor is const but the signals are not; the cast is there only to emit them.
            auto* self = const_cast<TValueDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        // Deferred to the event loop so the popup opens after the view has placed and shown the
        // editor, not while it is being created.
        QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // A value that is not in the list gives index -1, and the box then starts with nothing
        // selected.
        combo->setCurrentIndex(combo->findText(index.data().toString()));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString value = static_cast<QComboBox*>(editor)->currentText();
        // An empty text, as when nothing is selected, keeps the old value instead of blanking it.
        if (!value.isEmpty())
            model->setData(index, value);
    }
};

} // namespace

TPropertyInspector::TPropertyInspector(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("DI"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Свойство"), QStringLiteral("Значение")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setStretchLastSection(true);
    // The delegate is parented to the inspector, which therefore owns it.
    setItemDelegate(new TValueDelegate(this));
    // Double and selected clicks open the list. On a value row F2 is caught by keyPressEvent
    // before this trigger is reached.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    for (int slot = 0; slot < ComplectSlotCount; ++slot) {
        auto* group = new QTreeWidgetItem(this, {QString::fromUtf8(GroupCaptions[slot])});
        // The slot is stored under a role of its own, apart from the roles that property rows use.
        group->setData(0, Qt::UserRole + 10, slot);
        // The caption spans both columns, so a group has no value cell.
        group->setFirstColumnSpanned(true);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        // Every group starts hidden; SetRows shows the ones that receive rows.
        group->setHidden(true);
        Groups[slot] = group;
    }
}

void TPropertyInspector::SetRows(const QList<TPropertyRow>& rows, int slot)
{
    for (int s = 0; s < ComplectSlotCount; ++s) {
        // With slot -1 every group is rebuilt. Otherwise only that slot's group is rebuilt, and
        // rows for other slots are ignored.
        if (slot >= 0 && s != slot)
            continue;
        QTreeWidgetItem* group = Groups[s];
        // The old rows are taken out and deleted, so items obtained from RowItem or PropertyItems
        // must not be kept across this call.
        qDeleteAll(group->takeChildren());
        for (const TPropertyRow& row : rows) {
            if (row.Slot != s)
                continue;
            auto* item = new QTreeWidgetItem(group, {row.Caption, row.Value});
            // The tag goes to column 0 and the drop-down data to column 1, where the delegate and
            // the key handlers read it.
            item->setData(0, Qt::UserRole, row.Tag());
            item->setData(1, RowRole, true);
            item->setData(1, ValuesRole, row.Values);
            item->setData(1, DecadeRole, row.Decade);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        // A slot with no rows disappears; a slot with rows is shown expanded.
        group->setHidden(group->childCount() == 0);
        group->setExpanded(group->childCount() > 0);
    }
}

QList<TPropertyRow> TPropertyInspector::Rows() const
{
    QList<TPropertyRow> rows;
    for (int s = 0; s < ComplectSlotCount; ++s)
        for (int i = 0; i < Groups[s]->childCount(); ++i) {
            const QTreeWidgetItem* item = Groups[s]->child(i);
            // Each record is rebuilt from its item: the slot comes from the group; decade, caption
            // and choices come from item data; the value is the text now shown. Choices made in
            // the inspector are therefore returned.
            rows.append({s, item->data(1, DecadeRole).toInt(), item->text(0), item->data(1, ValuesRole).toStringList(),
                         item->text(1)});
        }
    return rows;
}

QTreeWidgetItem* TPropertyInspector::RowItem(const QString& tag) const
{
    // Hidden groups are searched too, in slot order, and the first row with the tag is returned.
    for (QTreeWidgetItem* group : Groups)
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->data(0, Qt::UserRole).toString() == tag)
                return group->child(i);
    return nullptr;
}

void TPropertyInspector::SetValue(const QString& tag, const QString& value)
{
    // An unknown tag, or a value outside the row's choices, changes nothing and shows no message.
    if (QTreeWidgetItem* item = RowItem(tag))
        if (item->data(1, ValuesRole).toStringList().contains(value))
            item->setText(1, value);
}

QList<QTreeWidgetItem*> TPropertyInspector::PropertyItems() const
{
    QList<QTreeWidgetItem*> items;
    // Rows of hidden groups are skipped, so focus and Tab never land in them.
    for (QTreeWidgetItem* group : Groups)
        if (!group->isHidden())
            for (int i = 0; i < group->childCount(); ++i)
                items << group->child(i);
    return items;
}

void TPropertyInspector::focusInEvent(QFocusEvent* event)
{
    // Entered from the keyboard, the inspector stands on a value at once, not on nothing.
    QTreeWidgetItem* item = currentItem();
    // When no item or a group item is current, focus moves to the value column of the first
    // visible row. With no visible rows nothing changes.
    if ((!item || !item->data(1, RowRole).toBool()) && !PropertyItems().isEmpty())
        setCurrentItem(PropertyItems().first(), 1);
    QTreeWidget::focusInEvent(event);
}

void TPropertyInspector::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* item = currentItem();
    // While an editor is open, every key goes to the base class untouched.
    const bool onValue = item && item->data(1, RowRole).toBool() && state() != EditingState;
    // Only Shift, Ctrl and Alt are counted, so a keypad key still counts as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Space, F2, F4 and Alt+Down open the current row's list; the value column is the one that edits.
    const bool opens = (mods == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_F2 || key == Qt::Key_F4)) ||
                       (mods == Qt::AltModifier && key == Qt::Key_Down);
    if (onValue && opens) {
        editItem(item, 1);
        return;
    }
    // Left and Right step through the row's values without opening its list.
    if (onValue && mods == Qt::NoModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const QStringList values = item->data(1, ValuesRole).toStringList();
        // A value missing from the list gives -1, so either arrow then moves to the first choice.
        const int at = values.indexOf(item->text(1));
        // The index is clamped, not wrapped. With choices A, B, C and C shown, Right gives
        // qBound(0, 3, 2) = 2, which equals at, so nothing changes.
        const int next = qBound(0, at + (key == Qt::Key_Right ? 1 : -1), int(values.size()) - 1);
        if (!values.isEmpty() && next != at)
            item->setText(1, values.at(next));
        // The key is consumed even when the value stays the same, so Left and Right on a value row
        // never reach the tree's own navigation.
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Tab goes from value to value, and leaves the inspector after the last (Shift+Tab: before the
// first). Tab never reaches keyPressEvent: the widget's event handling moves the focus first.
bool TPropertyInspector::event(QEvent* event)
{
    // While an editor is open, Tab is left to the editor and the base class.
    if (event->type() == QEvent::KeyPress && state() != EditingState) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            const QList<QTreeWidgetItem*> items = PropertyItems();
            // When a group item or no item is current, at is -1, and Tab moves the focus out as
            // usual.
            const int at = items.indexOf(currentItem());
            const int next = at + (back ? -1 : 1);
            // At the last row (the first for Shift+Tab) the event goes on to the base class, which
            // moves the focus out of the inspector.
            if (at >= 0 && next >= 0 && next < items.size()) {
                // Returning true keeps the base class from also moving the focus.
                setCurrentItem(items.at(next), 1);
                return true;
            }
        }
    }
    return QTreeWidget::event(event);
}
