#pragma once

#include <QComboBox>
#include <functional>

class TTable;

// A drop-down list over a catalogue table: it shows one column and keeps the key field of the
// chosen row. The rows offered are read when the list drops down, under the filter that Filter
// returns then (all rows when it returns an empty text); a key that the rows do not hold is still
// shown as it is, so that nothing stored is lost by opening the list.
class TLookupCombo : public QComboBox
{
    Q_OBJECT
public:
    TLookupCombo(TTable* table, QString keyField, QString shownField, QWidget* parent = nullptr);

    // Raises TError when the filter cannot be made; the list then does not drop down.
    std::function<QString()> Filter;
    // The clear key (Delete or Backspace) empties the value.
    bool AllowClear = false;
    // The name shown for a key outside the rows read; the table's own look-up by default.
    std::function<QString(const QString& key)> NameOf;

    void SetKey(const QString& key);
    QString Key() const;
    // Reads the rows again; the value stays.
    void Fill();
    void showPopup() override;

signals:
    void KeyChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTable* Table;
    QString KeyField;
    QString ShownField;
    bool Filled = false;
};
