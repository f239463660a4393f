#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCurrencyRatesEditor;
class TNumEdit;
class TokfOrderSelection;

// The selection header ("Выборка"): number, date, name, VAT rate, rounding mode, the currency
// with the selection's own rates, and the notes.
class TSelectionPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectionPropDlg(QWidget* parent = nullptr);

    // True when confirmed with OK; the selection is changed only then. priceSettingsChanged tells
    // whether the VAT rate, the price group, the rounding mode or the currency changed.
    bool Execute(TokfOrderSelection& selection, bool& priceSettingsChanged);

    // The steps of Execute, for the tests.
    void Open(const TokfOrderSelection& selection);
    // A warning and false while the number is empty.
    bool CheckClose();
    // Stores the fields into the selection; returns priceSettingsChanged.
    bool Apply(TokfOrderSelection& selection);

    QTabWidget* Tabs = nullptr;
    QLineEdit* SelectionNoEdit = nullptr;
    QDateEdit* RegDateEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    TNumEdit* NDSTaxEdit = nullptr;
    QComboBox* RoundModeCombo = nullptr;
    QComboBox* PriceGrpNoCombo = nullptr;
    TCurrencyRatesEditor* Rates = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* ClearBut = nullptr;
    QPushButton* OkBut = nullptr;
    QPushButton* CancelBut = nullptr;

public slots:
    void accept() override;

private:
    QWidget* CreateDetailsTab();
    QWidget* CreateNotesTab();
    QString OpenedNumber;
};
