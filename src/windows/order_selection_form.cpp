// The selection window: creation, the selection's pricing context and status texts, requests,
// and what its files need (reading, writing, the texts of saving).
#include "windows/order_selection_form.h"

#include <QHeaderView>

#include "config/setup.h"
#include "config/window_requests.h"
#include "engine/article_lookups.h"
#include "foundation/ole_date.h"
#include "model/document_bytes.h"
#include "model/selection.h"
#include "windows/entry_list_view.h"
#include "windows/main_form.h"
#include "windows/order_list_form.h"
#include "windows/selection_list_model.h"

TOrderSelectionForm::TOrderSelectionForm(TMainForm& frame, TOrderListForm* source)
    : TDocumentForm(frame, QStringLiteral("NewSel.kfs370"), {120, 200}),
      SelectionObject(std::make_unique<TokfOrderSelection>()), Source(source)
{
    setObjectName(QStringLiteral("OrderSelectionForm"));
    TokfOrderSelection& selection = *SelectionObject;
    // A new selection is dated today in OLE date form. Its currency and VAT rate are taken from
    // the setup only when one is loaded; otherwise they keep the selection's own initial values.
    selection.Date = ToOleDate(QDate::currentDate());
    if (HasSetup()) {
        selection.Currency = Setup().CurCurrency;
        selection.NDSTax = static_cast<float>(Setup().NDSTax);
    }
    selection.PriceGroupNo = 0;
    // A catalogue that cannot answer leaves the snapshot empty; the header dialog fills it.
    try {
        // Only failures derived from std::exception are caught here; any other exception leaves
        // the constructor.
        TakeSnapshot(selection.Currencies);
    } catch (const std::exception&) {
        selection.ClearCurrencies();
    }

    // The list must exist before it becomes the body and before it is rebuilt. The pricing context
    // is made from the fields set above, and the history is started only after the selection and
    // its view are complete.
    CreateList();
    SetBody(List);
    CreateMenus();
    MakePricingContext();
    RebuildList();
    Refresh();
    StartHistory();
}

// Defined here rather than in the header, so the unique_ptr destroys TokfOrderSelection where that
// type is complete; the header only declares it.
TOrderSelectionForm::~TOrderSelectionForm() = default;

void TOrderSelectionForm::CreateList()
{
    // The model reads the selection owned by SelectionObject, and its Qt parent ties its lifetime
    // to this form.
    Model = new TSelectionListModel(*SelectionObject, this);
    SetUpList(Model, TSelectionListModel::colOrderNo, TSelectionListModel::ColumnCount - 1);
    QHeaderView* header = List->header();
    header->setStretchLastSection(true);
    // Every column can be resized by hand, while the last one still stretches to fill the width.
    for (int column = 0; column < TSelectionListModel::ColumnCount; ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
}

// A click on a column title runs the same command as the matching sort menu item, so it is also
// recorded as an undo step. Clicks on the other columns do nothing.
void TOrderSelectionForm::HeaderClicked(int section)
{
    switch (section) {
    case TSelectionListModel::colOrderNo: SortOrderItemClick(); break;
    case TSelectionListModel::colPosNo: SortPosItemClick(); break;
    case TSelectionListModel::colName: SortNameItemClick(); break;
    case TSelectionListModel::colFile: SortFileNameItemClick(); break;
    default: break;
    }
}

QString TOrderSelectionForm::DocumentNumber() const { return SelectionObject->No; }

// The report gets no order, only the selection; the pointer stays owned by this form.
TReportDocument TOrderSelectionForm::ReportSource() { return {nullptr, SelectionObject.get()}; }

TPricingContext TOrderSelectionForm::DocumentPricing() const
{
    // The context points at the selection's own rate list rather than a copy, so it is valid only
    // while SelectionObject lives.
    return {SelectionObject->Currency, SelectionObject->NDSTax, &SelectionObject->Currencies};
}

// A selection's money shows the currency's own decimals.
int TOrderSelectionForm::MoneyDecimals(int currency) const
{
    // A negative decimal count from the catalogue is clamped to 0 (-1 gives 0), and a lookup that
    // throws falls back to 2 decimals.
    try {
        return qMax(0, Engine::CurrencyDecimals(currency));
    } catch (const std::exception&) {
        return 2;
    }
}

QStringList TOrderSelectionForm::OwnStatus() const { return {SelectionObject->No, SelectionObject->Name}; }

int TOrderSelectionForm::EntryCount() const { return SelectionObject->Count(); }

int TOrderSelectionForm::IncludedCount() const { return SelectionObject->CountIncluded(); }

void TOrderSelectionForm::Request(int message)
{
    // Only the request to take in marked orders is handled; HeaderDone posts it while a source
    // registry window is still set, and every other message is ignored.
    if (message == WM_ADDMARKEDORDERS)
        AddMarkedOrders();
}

TFileResult TOrderSelectionForm::ReadFile(const QString& path, TOlderVersions older)
{
    return SelectionObject->LoadFromFile(path, older);
}

QByteArray TOrderSelectionForm::StoredDocument() { return StoredBytes(*SelectionObject); }

void TOrderSelectionForm::ReadStoredDocument(const QByteArray& bytes) { ReadStoredBytes(*SelectionObject, bytes); }

TFileResult TOrderSelectionForm::WriteFile(const QString& path) { return SelectionObject->SaveToFile(path); }

QString TOrderSelectionForm::CloseQuestion() const { return QStringLiteral("Сохранить выборку?"); }

QString TOrderSelectionForm::RenameQuestion() const
{
    return QStringLiteral("Изменился номер выборки. Переименовать файл согласно нового номера?");
}

QString TOrderSelectionForm::MoveFailedText() const { return QStringLiteral("Ошибка переноса файла!"); }
