#pragma once

#include <QDialog>

#include "model/currency_list.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TCurrencyRatesEditor;
class TCatalogCombo;
class TNumEdit;
class TokfOrder;

// The order header ("Заказ"): number and date, customer and object, the technical defaults of
// new positions, the currency with the order's own rates, the VAT rate and the notes. On OK the
// chosen values also become the defaults of the next new order.
class TOrderPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOrderPropDlg(QWidget* parent = nullptr);

    // True when confirmed with OK; the order is changed only then. priceSettingsChanged tells
    // whether the VAT rate or the currency changed (the rates alone do not count).
    bool Execute(TokfOrder& order, bool& priceSettingsChanged);

    // The steps of Execute, for the tests.
    void Open(const TokfOrder& order);
    // The checks of OK: a warning and false when the dialog must stay open.
    bool CheckClose();
    // Stores the fields into the order and the new-order defaults; returns priceSettingsChanged.
    bool Apply(TokfOrder& order);

    // "Номер последнего заказа: ..." (F4 or Alt+Down in the number field).
    void NextNoButClick();
    // The working rates replaced by the catalogue's current ones.
    void CurrencyButClick();
    // Opens the rate editor of a row of the rate list.
    void EditRate(int row);

    const TokfCurrencyList& WorkingRates() const;

    QTabWidget* Tabs = nullptr;
    QLineEdit* OrderNoEdit = nullptr;
    QCheckBox* RegDateCheck = nullptr;
    QDateEdit* RegDateEdit = nullptr;
    QLineEdit* AltOrderNoEdit = nullptr;
    QLineEdit* CustomerEdit = nullptr;
    QLineEdit* ObjectNameEdit = nullptr;
    QLineEdit* AddressEdit = nullptr;
    QLineEdit* PhonesEdit = nullptr;
    QLineEdit* RemEdit = nullptr;
    TCatalogCombo* FurnSysEdit = nullptr;
    TCatalogCombo* MaterialEdit = nullptr;
    TCatalogCombo* ProfSysEdit = nullptr;
    TCatalogCombo* FurnColorEdit = nullptr;
    TCatalogCombo* InnerProfColorEdit = nullptr;
    TCatalogCombo* OuterProfColorEdit = nullptr;
    TCatalogCombo* HandleEdit = nullptr;
    TCatalogCombo* FalzCombo = nullptr;
    TCatalogCombo* DornCombo = nullptr;
    TCatalogCombo* StulpTypeCombo = nullptr;
    TCatalogCombo* OpenTypeCombo = nullptr;
    QComboBox* CurrencyCombo = nullptr;
    QTreeWidget* ListView = nullptr;
    QPushButton* CurrencyBut = nullptr;
    TNumEdit* NDSTaxEdit = nullptr;
    // The order's price group, shown only: prices follow the groups of the catalogue's articles.
    QLabel* PriceGroupLabel = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* ClearBut = nullptr;
    QPushButton* OkBut = nullptr;
    QPushButton* CancelBut = nullptr;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateDetailsTab();
    QWidget* CreateTechTab();
    QWidget* CreateCurrencyTab();
    QWidget* CreateNotesTab();

    TCurrencyRatesEditor* RatesEditor = nullptr;
    QString OpenedNumber;
};
