/*
 * Implements the catalogue dialog: an editable grid over the catalogue table through a table
 * model, a navigator, two combo pickers for the current row's currency and price group, and Print
 * and OK buttons. The pickers are filled once from the currency and price group tables.
 * ShowPickers then keeps them in step with the catalogue's current row whenever the table reports
 * a cursor, state, data or row change. Pick writes a chosen key into the row, starting an edit
 * when the table is browsing. Printing and closing both first commit the grid's cell editor and
 * post the pending row, and they stop when posting fails.
 */
#include "catalog/ui/catalog_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/catalog_list_report.h"
#include "catalog/data_module.h"
#include "catalog/field_display.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/navigator.h"
#include "platform/db/ui/table_model.h"
#include "platform/report/report.h"
#include "platform/report/ui/report_preview.h"

namespace {
// Lists the grid columns in display order; SetFixedColumns(2) later pins the first two, Article
// and ProdArticle. The two lookup columns are paired with the Currency and PriceGrp fields, which
// the pickers also write.
QList<TGridColumn> CatalogColumns(TTable& catalog)
{
    struct TSpec
    {
        const char* Field;
        bool ReadOnly;
        const char* KeyField;
    };
    static const TSpec specs[] = {{"Article", false, ""},         {"ProdArticle", false, ""},
                                  {"ProdArticle2", false, ""},    {"ProdArticle3", true, ""},
                                  {"Price", false, ""},           {"CurrencyLookup", false, "Currency"},
                                  {"PriceGroupLookup", false, "PriceGrp"}, {"Name", false, ""},
                                  {"Unit", false, ""},            {"Virtual", true, ""}};
    QList<TGridColumn> columns;
    for (const TSpec& s : specs) {
        const QString field = QString::fromLatin1(s.Field);
        const TFieldDisplay display = FieldDisplay(catalog, field);
        // Widths are capped at 30 here, tighter than FieldDisplay's 40. A text Name of size 100 is
        // shown 30 wide, while a Money Price stays at 10.
        columns.append({field, display.Label, qMin(display.Width, 30), s.ReadOnly, QString::fromLatin1(s.KeyField)});
    }
    return columns;
}
} // namespace

TCatalogDlg::TCatalogDlg(TDM& dm, QWidget* parent)
    : QDialog(parent), Grid(new TDataGrid),
      Navy(new TNavigator({{TNavButton::First, QStringLiteral("Первая")},
                           {TNavButton::PriorPage, QStringLiteral("Предыдущая страница")},
                           {TNavButton::Prior, QStringLiteral("Предыдущая")},
                           {TNavButton::Next, QStringLiteral("Следующая")},
                           {TNavButton::NextPage, QStringLiteral("Следующая страница")},
                           {TNavButton::Last, QStringLiteral("Последняя")},
                           {TNavButton::Edit, QStringLiteral("Редактировать")},
                           {TNavButton::Post, QStringLiteral("Записать изменения")},
                           {TNavButton::Cancel, QStringLiteral("Отказаться от изменений")},
                           {TNavButton::Refresh, QStringLiteral("Обновить экран")}})),
      CurrencyCombo(new QComboBox), PriceGroupCombo(new QComboBox), PrintBut(new QPushButton(QStringLiteral("&Печать"))),
      OKBut(new QPushButton(QStringLiteral("OK"))), Dm(dm), Model(new TTableModel(dm.T_Catalog, CatalogColumns(dm.T_Catalog), this))
{
    setObjectName(QStringLiteral("CatalogDlg"));
    setWindowTitle(QStringLiteral("Справочник комплектующих"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetTableModel(Model);
    Grid->SetFixedColumns(2);
    Grid->AskBeforeDelete = true;
    Navy->setObjectName(QStringLiteral("Navigator"));
    Navy->BindGrid(Grid);

    CurrencyCombo->setObjectName(QStringLiteral("CurrencyCombo"));
    PriceGroupCombo->setObjectName(QStringLiteral("PriceGroupCombo"));
    CurrencyCombo->setToolTip(QStringLiteral("Валюта цены текущего артикула"));
    PriceGroupCombo->setToolTip(QStringLiteral("Ценовая группа текущего артикула"));
    // The currency picker is keyed by ID and the price group picker by GroupID; both show Name. In
    // this dialog they are filled only here.
    FillPicker(CurrencyCombo, QStringLiteral("Name"), QStringLiteral("ID"), true);
    FillPicker(PriceGroupCombo, QStringLiteral("Name"), QStringLiteral("GroupID"), false);
    // Qt emits activated only for a user's choice, not for the setCurrentIndex calls in
    // ShowPickers. Syncing therefore never writes back into the row.
    connect(CurrencyCombo, &QComboBox::activated, this,
            [this](int index) { Pick(CurrencyCombo->itemData(index), QStringLiteral("Currency")); });
    connect(PriceGroupCombo, &QComboBox::activated, this,
            [this](int index) { Pick(PriceGroupCombo->itemData(index), QStringLiteral("PriceGrp")); });
    TTable& catalog = Dm.T_Catalog;
    // These four signals cover cursor moves, edit or cancel, reloads and written rows, so the
    // pickers always show the current row's values.
    connect(&catalog, &TTable::CurrentChanged, this, &TCatalogDlg::ShowPickers);
    connect(&catalog, &TTable::StateChanged, this, &TCatalogDlg::ShowPickers);
    connect(&catalog, &TTable::DataReset, this, &TCatalogDlg::ShowPickers);
    connect(&catalog, &TTable::RowUpdated, this, &TCatalogDlg::ShowPickers);

    PrintBut->setObjectName(QStringLiteral("PrintBut"));
    PrintBut->setToolTip(QStringLiteral("Просмотр и печать списка комплектующих"));
    PrintBut->setAutoDefault(false);
    connect(PrintBut, &QPushButton::clicked, this, &TCatalogDlg::PrintButClick);
    // This is the default preview, which opens a window owned by this dialog. Tests may replace
    // it.
    ShowPreview = [this](const TPreparedReport& report) { ShowReportPreview(report, this); };
    OKBut->setObjectName(QStringLiteral("OKBut"));
    // Enter belongs to the grid's cells here, not to the button.
    OKBut->setAutoDefault(false);
    connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(Navy);
    top->addSpacing(16);
    auto* currencyLabel = new QLabel(QStringLiteral("&Валюта:"));
    currencyLabel->setBuddy(CurrencyCombo);
    auto* groupLabel = new QLabel(QStringLiteral("&Ценовая группа:"));
    groupLabel->setBuddy(PriceGroupCombo);
    top->addWidget(currencyLabel);
    top->addWidget(CurrencyCombo);
    top->addSpacing(8);
    top->addWidget(groupLabel);
    top->addWidget(PriceGroupCombo);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintBut);
    bottom->addStretch(1);
    bottom->addWidget(OKBut);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    layout->addLayout(bottom);
    setTabOrder(Grid, CurrencyCombo);
    setTabOrder(CurrencyCombo, PriceGroupCombo);
    setTabOrder(PriceGroupCombo, OKBut);
    resize(900, 560);
    // Shows the starting row's values once the pickers are filled.
    ShowPickers();
}

void TCatalogDlg::PrintButClick()
{
    // A row being edited is printed as it will be stored, or not at all.
    Grid->CommitEdit();
    // When the pending row cannot be posted, nothing is printed and the row stays in edit.
    if (!Model->PostPending())
        return;
    TCatalogListReport list(Dm.T_Catalog, Dm.T_Currency);
    std::optional<TPreparedReport> prepared;
    try {
        prepared = PrepareReportWithProgress(list.Report(), this);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return;
    }
    if (prepared)
        ShowPreview(*prepared);
}

void TCatalogDlg::Run(TDM& dm, QWidget* parent)
{
    TCatalogDlg dialog(dm, parent);
    dialog.exec();
}

// Clears the combo first. A closed table leaves the combo empty, and a missing name or key field
// adds no items. Each item shows the name text and carries the key as its data.
void TCatalogDlg::FillPicker(QComboBox* combo, const QString& nameField, const QString& keyField, bool currencies)
{
    TTable& table = currencies ? Dm.T_Currency : Dm.T_PriceGrp;
    combo->clear();
    if (!table.Active())
        return;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const TField* name = table.FindField(nameField);
        const TField* key = table.FindField(keyField);
        if (name && key)
            combo->addItem(table.ValueAt(row, name->Index()).toString(), table.ValueAt(row, key->Index()));
    }
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// Pickers are enabled only when the table is open and either stands on a record (RecNo is 1-based)
// or is inserting a new one. On an open but empty table in Browse, RecNo is 0, so both pickers are
// disabled and blank.
void TCatalogDlg::ShowPickers()
{
    TTable& catalog = Dm.T_Catalog;
    const bool rows = catalog.Active() && (catalog.RecNo() > 0 || catalog.State() == TDataSetState::Insert);
    for (auto [combo, field] : {std::pair{CurrencyCombo, QStringLiteral("Currency")},
                                std::pair{PriceGroupCombo, QStringLiteral("PriceGrp")}}) {
        combo->setEnabled(rows);
        const QVariant value = rows ? catalog.FieldByName(field).Value() : QVariant();
        int found = -1;
        // Keys are compared as 64-bit integers. A null field value leaves found at -1, which
        // blanks the combo; with duplicate keys, the last match wins.
        for (int i = 0; i < combo->count() && !value.isNull(); ++i)
            if (combo->itemData(i).toLongLong() == value.toLongLong())
                found = i;
        combo->setCurrentIndex(found);
    }
}

// Writes the chosen key into the catalogue field, ignoring a closed table or an item without data.
void TCatalogDlg::Pick(const QVariant& chosen, const QString& field)
{
    TTable& catalog = Dm.T_Catalog;
    if (!catalog.Active() || chosen.isNull())
        return;
    try {
        // When browsing, the table cursor is first moved to the grid's current row (RecNo-1 when
        // the grid has none), so the key lands on the row the user sees. If the value is already
        // equal, no edit is started. In Edit or Insert state the value is set directly.
        if (catalog.State() == TDataSetState::Browse) {
            const int row = Grid->currentIndex().isValid() ? Grid->currentIndex().row() : catalog.RecNo() - 1;
            if (!Model->MoveTo(row))
                return;
            if (catalog.FieldByName(field).Value() == chosen)
                return;
            catalog.Edit();
        }
        catalog.FieldByName(field).SetValue(chosen);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    // The pickers are always re-synced afterwards, so a failed write shows the row's actual value
    // again.
    ShowPickers();
}

void TCatalogDlg::showEvent(QShowEvent* event)
{
    // Prices here are in many currencies: no single symbol fits them, so none is shown from now on.
    Formats().SetCurrency(QStringLiteral(" "), Formats().CurrencyDecimals());
    // The dialog is placed before the base class shows it, so it appears directly at its final
    // geometry.
    PlaceInFrame();
    QDialog::showEvent(event);
    Grid->setFocus();
}

void TCatalogDlg::PlaceInFrame()
{
    // Finds the main window that holds the parent widget. Without one, the dialog keeps its
    // 900x560 size.
    auto* frame = qobject_cast<QMainWindow*>(parentWidget() ? parentWidget()->window() : nullptr);
    QWidget* client = frame ? frame->centralWidget() : nullptr;
    if (!client || client->width() <= 200 || client->height() <= 200)
        return;
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    // The dialog fills the central widget less 50 pixels on each side. A 1000x700 client area
    // gives a 900x600 dialog at the client's origin plus (50, 50). Clients 200 pixels or smaller
    // on either side are skipped.
    resize(client->width() - 100, client->height() - 100);
    move(origin + QPoint(50, 50));
}

void TCatalogDlg::done(int result)
{
    Grid->CommitEdit();
    // OK, Esc and closing all pass through done. If posting fails, the dialog stays open with the
    // row still being edited.
    if (!Model->PostPending())
        return;
    QDialog::done(result);
}
