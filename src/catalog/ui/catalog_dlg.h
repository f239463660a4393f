#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDM;
class TDataGrid;
class TNavigator;
class TPreparedReport;
class TTableModel;

// The article catalogue for developers ("Справочник комплектующих"): an editable grid over the
// catalogue table with its first two columns fixed, a navigator, and pickers for the current
// row's currency and price group.
class TCatalogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCatalogDlg(TDM& dm, QWidget* parent = nullptr);
    static void Run(TDM& dm, QWidget* parent = nullptr);

    TDataGrid* Grid;
    TNavigator* Navy;
    QComboBox* CurrencyCombo;
    QComboBox* PriceGroupCombo;
    // Typing in the table searches its current column here.
    QLineEdit* SearchEdit;
    QPushButton* PrintBut;
    QPushButton* OKBut;

    // Previews the catalogue list as the grid shows it (filter and order).
    void PrintButClick();
    // The preview window; replaceable for tests.
    std::function<void(const TPreparedReport& report)> ShowPreview;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(bool next);
    // Fills a picker from its table and shows the current row's value in it.
    void FillPicker(QComboBox* combo, const QString& nameField, const QString& keyField, bool currencies);
    void ShowPickers();
    void Pick(const QVariant& chosen, const QString& field);
    void PlaceInFrame();

    TDM& Dm;
    TTableModel* Model;
};
