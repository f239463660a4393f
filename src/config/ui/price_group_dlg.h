/*
 * Declares a dialog that edits a price-group table through a grid, a navigator and tab pages, with
 * a label that ShowEffect fills, and exposes those widgets through accessors. The table is held by
 * reference, so the caller's table must outlive the dialog.
 */
#pragma once

#include <QDialog>

class QLabel;
class QTabWidget;
class TDataGrid;
class TNavigator;
class TTable;
class TTableModel;

// The customer price groups with their discounts, edited in PriceGrp.DB.
class TPriceGroupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPriceGroupDlg(TTable& priceGroups, QWidget* parent = nullptr);
    TDataGrid* Grid() const { return GroupGrid; }
    QLabel* Effect() const { return EffectLabel; }
    TNavigator* Navigator() const { return Navy; }
    QTabWidget* Pages() const { return PageControl; }

    static void Run(TTable& priceGroups, QWidget* parent = nullptr);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowEffect();

    TTable& Table;
    QTabWidget* PageControl;
    TNavigator* Navy;
    TDataGrid* GroupGrid;
    QLabel* EffectLabel;
    TTableModel* Model;
};
