#include "windows/lookup_combo.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "engine/filter_guard.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/db/table.h"

TLookupCombo::TLookupCombo(TTable* table, QString keyField, QString shownField, QWidget* parent)
    : QComboBox(parent), Table(table), KeyField(std::move(keyField)), ShownField(std::move(shownField))
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    connect(this, &QComboBox::currentIndexChanged, this, &TLookupCombo::KeyChanged);
}

QString TLookupCombo::Key() const { return currentIndex() < 0 ? QString() : currentData().toString(); }

void TLookupCombo::SetKey(const QString& key)
{
    if (key.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int index = findData(key);
    if (index < 0) {
        // Outside the rows offered now (or before the list was read): its name from the table.
        QString shown = key;
        try {
            if (NameOf) {
                if (const QString name = NameOf(key); !name.isEmpty())
                    shown = name;
            } else if (Table && Table->Active()) {
                if (const QVariant name = Table->Lookup(KeyField, key, ShownField); !name.isNull())
                    shown = name.toString();
            }
        } catch (const std::exception&) {
        }
        addItem(shown, key);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void TLookupCombo::Fill()
{
    // The filter first: when it cannot be made the list stays as it was.
    const QString filter = Filter ? Filter() : QString();
    QList<std::pair<QString, QString>> rows;
    if (Table && Table->Active()) {
        const qint64 mark = Table->Bookmark();
        {
            TFilterGuard guard(*Table, filter);
            for (Table->First(); !Table->Eof(); Table->Next())
                rows.append({Table->FieldByName(ShownField).AsString(), Table->FieldByName(KeyField).AsString()});
        }
        Table->GotoBookmark(mark);
    }
    const QString key = Key();
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [shown, rowKey] : rows)
        addItem(shown, rowKey);
    SetKey(key);
    Filled = true;
}

void TLookupCombo::showPopup()
{
    try {
        Fill();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    QComboBox::showPopup();
}

// The arrow keys step through the rows without dropping the list down; a filter that cannot be
// made now is reported when the list drops down.
void TLookupCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (Filled)
        return;
    try {
        Fill();
    } catch (const std::exception&) {
    }
}

void TLookupCombo::keyPressEvent(QKeyEvent* event)
{
    if (AllowClear && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        setCurrentIndex(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}
