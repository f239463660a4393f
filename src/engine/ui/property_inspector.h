#pragma once

#include <QTreeWidget>

#include "engine/property_choices.h"

// The properties of a sash's complects: one group per complect slot, one row per property with a
// drop-down list of its values. F2, F4, Space, Alt+Down or a click opens a row's list; Left and
// Right step through the values; Tab goes from value to value before it leaves the inspector.
class TPropertyInspector : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TPropertyInspector(QWidget* parent = nullptr);

    // Replaces the rows of the slots that `rows` covers (all of them when `slot` is -1, else that
    // one); a group without rows is hidden.
    void SetRows(const QList<Engine::TPropertyRow>& rows, int slot = -1);
    // Every row with the value shown now.
    QList<Engine::TPropertyRow> Rows() const;
    // The row with the tag ("slot=decade"), or null.
    QTreeWidgetItem* RowItem(const QString& tag) const;
    void SetValue(const QString& tag, const QString& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The rows of the groups shown, in order.
    QList<QTreeWidgetItem*> PropertyItems() const;

    QTreeWidgetItem* Groups[ComplectSlotCount] = {};
};
