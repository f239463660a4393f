#pragma once

#include <QComboBox>
#include <functional>
#include <memory>

namespace Engine {
class TFilterGuard;
}
class TTable;

// A drop-down list of a catalogue table's rows that shows a row's name and holds its code. While
// the list is down the table carries the combo's filter, and closing the list lifts it again; a
// code the filter leaves out (a choice made under another system) stays and is shown greyed.
// Delete empties the choice.
class TCatalogCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TCatalogCombo(const char* name, QWidget* parent = nullptr);
    ~TCatalogCombo() override;

    void Bind(TTable& table, const QString& keyField, const QString& nameField);
    // The filter of the list; an empty text lists the whole table.
    std::function<QString()> FilterText;
    // A further test of each row's code, for what no filter can say.
    std::function<bool(const QString& code)> Accepts;
    // The name shown for a code; by default the name field of its row.
    std::function<QString(const QString& code)> NameOf;

    QString Code() const { return Value; }
    int IntCode() const { return Value.toInt(); }
    // Shows a code without telling anyone.
    void SetCode(const QString& code);
    void SetCode(int code) { SetCode(code == 0 ? QString() : QString::number(code)); }
    // The codes the list offers now, read under the filter.
    QStringList ListedCodes();
    void showPopup() override;

signals:
    // The user chose another row or emptied the choice.
    void CodeChanged();
    // The list closed, by a choice or not.
    void ClosedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadRows();
    void ShowValue();
    void Choose(int index);
    QString Name(const QString& code) const;

    TTable* Table = nullptr;
    QString KeyField;
    QString NameField;
    QString Value;
    std::unique_ptr<Engine::TFilterGuard> DroppedFilter;
    bool Watching = false;
};
