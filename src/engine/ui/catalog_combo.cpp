#include "engine/ui/catalog_combo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "engine/filter_guard.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/db/table.h"

TCatalogCombo::TCatalogCombo(const char* name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    connect(this, &QComboBox::activated, this, &TCatalogCombo::Choose);
}

TCatalogCombo::~TCatalogCombo() = default;

void TCatalogCombo::Bind(TTable& table, const QString& keyField, const QString& nameField)
{
    Table = &table;
    KeyField = keyField;
    NameField = nameField;
}

QString TCatalogCombo::Name(const QString& code) const
{
    if (code.isEmpty())
        return {};
    if (NameOf)
        return NameOf(code);
    return Table ? Table->Lookup(KeyField, code, NameField).toString() : QString();
}

void TCatalogCombo::SetCode(const QString& code)
{
    Value = code;
    if (code.isEmpty() || findData(code) < 0) {
        const QSignalBlocker quiet(this);
        clear();
    }
    ShowValue();
}

// The value as the only entry until the list is read: the combo looks the same either way.
void TCatalogCombo::ShowValue()
{
    const QSignalBlocker quiet(this);
    // Catalogue names are long; the whole one is a hover away.
    setToolTip(Value.isEmpty() ? QString() : QStringLiteral("%1 [%2]").arg(Name(Value), Value));
    const int at = Value.isEmpty() ? -1 : findData(Value);
    if (at >= 0) {
        setCurrentIndex(at);
        return;
    }
    const QString name = Name(Value);
    if (count() == 0 && !Value.isEmpty() && !name.isEmpty()) {
        addItem(name, Value);
        setCurrentIndex(0);
        return;
    }
    setCurrentIndex(-1);
    setPlaceholderText(name.isEmpty() ? (Value == QStringLiteral("0") ? QString() : Value) : name);
}

void TCatalogCombo::LoadRows()
{
    const QSignalBlocker quiet(this);
    clear();
    setPlaceholderText({});
    if (!Table)
        return;
    TTable& t = *Table;
    for (t.First(); !t.Eof(); t.Next()) {
        const QString code = t.FieldByName(KeyField).AsString();
        if (Accepts && !Accepts(code))
            continue;
        addItem(t.FieldByName(NameField).AsString(), code);
    }
}

QStringList TCatalogCombo::ListedCodes()
{
    if (!DroppedFilter && Table) {
        Engine::TFilterGuard guard(*Table, FilterText ? FilterText() : QString());
        LoadRows();
    }
    QStringList codes;
    for (int i = 0; i < count(); ++i)
        codes << itemData(i).toString();
    ShowValue();
    return codes;
}

void TCatalogCombo::showPopup()
{
    if (Table) {
        DroppedFilter.reset();
        // Called from the event loop: a failure is shown here, never thrown through Qt.
        try {
            DroppedFilter = std::make_unique<Engine::TFilterGuard>(*Table, FilterText ? FilterText() : QString());
        } catch (const std::exception& e) {
            ShowError(ErrorText(e));
            return;
        }
        LoadRows();
        ShowValue();
    }
    if (view())
        view()->setMinimumWidth(qMax(width(), view()->sizeHintForColumn(0) + 24));
    QComboBox::showPopup();
    // Without a choice no row is current, not even an invisible one: the first Down picks the
    // first row, not the second.
    if (currentIndex() < 0 && view()) {
        view()->selectionModel()->clear();
        view()->setCurrentIndex(QModelIndex());
    }
    // The list can close in several ways (a choice, Escape, a click elsewhere); its window
    // hiding is the one sign they share.
    if (!Watching && view() && view()->window() != window()) {
        view()->window()->installEventFilter(this);
        Watching = true;
    }
}

bool TCatalogCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && DroppedFilter && view() && watched == view()->window()) {
        DroppedFilter.reset();
        emit ClosedUp();
    }
    return QComboBox::eventFilter(watched, event);
}

void TCatalogCombo::focusInEvent(QFocusEvent* event)
{
    // The arrow keys of a closed combo walk its entries: give it the entries of its filter. A
    // filter that cannot be made now is reported when the list drops down.
    if (event->reason() != Qt::PopupFocusReason) {
        try {
            ListedCodes();
        } catch (const std::exception&) {
            ShowValue();
        }
    }
    QComboBox::focusInEvent(event);
}

void TCatalogCombo::keyPressEvent(QKeyEvent* event)
{
    if (AllowClear && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (!Value.isEmpty()) {
            Value.clear();
            ShowValue();
            emit CodeChanged();
        }
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TCatalogCombo::Choose(int index)
{
    const QString code = itemData(index).toString();
    if (code == Value)
        return;
    Value = code;
    setToolTip(QStringLiteral("%1 [%2]").arg(itemText(index), code));
    emit CodeChanged();
}
