#pragma once

#include <QWidget>

#include "model/currency_list.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

// A document's currency with its own rates, as the order and selection headers edit them: the
// currency chosen from the snapshot, the rates edited in place (8 digits, 4 decimals) on a
// working copy, and "Установить текущий курс", which takes the catalogue's current rates. The
// document's rates change only when the dialog stores the working copy. The dialog places the
// three parts in its own layout.
class TCurrencyRatesEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TCurrencyRatesEditor(QWidget* parent = nullptr);

    void Open(const TokfCurrencyList& rates, int currency);
    const TokfCurrencyList& WorkingRates() const { return Rates; }
    // The chosen currency; the one on opening while none is chosen.
    int ChosenCurrency() const;

    // Opens the rate editor of a row of the rate list.
    void EditRate(int row);
    // The working rates replaced by the catalogue's current ones.
    void CurrencyButClick();

    QComboBox* CurrencyCombo = nullptr;
    QTreeWidget* ListView = nullptr;
    QPushButton* CurrencyBut = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRates(int selectedCurrency);
    void RateEdited(int row, const QString& text);

    TokfCurrencyList Rates;
    int OpenedCurrency = 0;
    bool Filling = false;
    bool RateEditing = false;
};
