// The document window: the state, the status strip and caption, the entry list, activation with
// the pricing context, requests, the header dialog and closing.
#include "windows/document_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <utility>

#include "config/window_requests.h"
#include "engine/article_lookups.h"
#include "foundation/document_lock.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "reports/ui/report_list_dlg.h"
#include "windows/child_placement.h"
#include "windows/command_items.h"
#include "windows/document_undo.h"
#include "windows/entry_list_model.h"
#include "windows/entry_list_view.h"
#include "windows/main_form.h"

namespace {
QLabel* StatusPanel(int width)
{
    auto* panel = new QLabel;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(width);
    panel->setContentsMargins(3, 1, 3, 1);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}
} // namespace

TDocumentForm::TDocumentForm(TMainForm& frame, const QString& newFileName, const QList<int>& statusWidths)
    : QWidget(nullptr),
      Frame(frame)
{
    State.FileName = newFileName;
    auto* status = new QWidget;
    status->setObjectName(QStringLiteral("StatusBar"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(2);
    for (int width : statusWidths) {
        StatusPanels << StatusPanel(width);
        statusLayout->addWidget(StatusPanels.last(), StatusPanels.size() == statusWidths.size() ? 1 : 0);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(status);

    Undo = new TDocumentUndo([this] { return StoredDocument(); },
                             [this](const QByteArray& bytes) { ShowStoredDocument(bytes); }, this);
    // The document is saved exactly while its history stands where it was saved.
    connect(Undo, &TDocumentUndo::SavedChanged, this, [this](bool saved) {
        State.Saved = saved;
        Refresh();
    });
}

QUndoStack* TDocumentForm::UndoStack()
{
    return &Undo->Stack();
}

void TDocumentForm::StartHistory(bool saved)
{
    Undo->Restart(saved);
}

void TDocumentForm::ShowStoredDocument(const QByteArray& bytes)
{
    // The row selected before the bytes are read is kept, but clamped to the new entry count. For
    // example, row 5 with three entries left becomes row 2, no selection becomes row 0, and an
    // empty document also gives 0 because of qMax(0, -1).
    const int current = SelectedRow();
    ReadStoredDocument(bytes);
    State.CurrentIndex = qMin(current < 0 ? 0 : current, qMax(0, EntryCount() - 1));
    // The restored header may carry another currency or rate snapshot, so the pricing context is
    // built again before the list is rebuilt and the money is shown.
    MakePricingContext();
    RebuildList();
    Refresh();
}

TDocumentForm::~TDocumentForm()
{
    ClearPricingContext();
}

void TDocumentForm::SetBody(QWidget* body)
{
    // This relies on the layout being the QVBoxLayout made in the constructor. The body goes below
    // the status strip with stretch 1, so it takes the height the strip leaves.
    static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
}

void TDocumentForm::SetUpList(TEntryListModel* model, int firstTextColumn, int stretchedColumn)
{
    EntryModel = model;
    FirstTextColumn = firstTextColumn;
    StretchedColumn = stretchedColumn;
    List = new TEntryListView(model);
    // A drag in the view arrives here as a move of document entries, which MoveEntry checks and
    // records.
    List->MoveRow = [this](int from, int to) { MoveEntry(from, to); };
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A click on the check box column's header toggles every row. Any other section is left to
        // the kind's HeaderClicked.
        if (section == TEntryListModel::IncludedColumn)
            ToggleAllIncluded();
        else
            HeaderClicked(section);
    });
    connect(List->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CurrentRowChanged(); });
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateCommands(Frame); });
    connect(model, &TEntryListModel::IncludedChanged, this, [this] {
        // The step is scoped to the lambda, so MarkChanged and Refresh run while it is alive,
        // under this caption.
        TUndoStep step(*Undo, QStringLiteral("включение в расчёт"));
        MarkChanged();
        Refresh();
    });
}

void TDocumentForm::AddServiceMenu()
{
    ServiceMenu = new QMenu(QStringLiteral("Сервис"), this);
    ServiceMenu->setObjectName(QStringLiteral("ServiceMenu"));
    // The export items are kept so that UpdateCommands can enable them only while some entry is
    // included.
    ExportItems = AddDealerExportItems(*ServiceMenu, [this](TExportFormat format) { Export(format); });
}

QMenu* TDocumentForm::AddDocumentMenu(const QString& caption, const char* name)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(QString::fromLatin1(name));
    AddItem(menu, "PropertyItem", QStringLiteral("&Реквизиты..."), {}, [this] { PropertyItemClick(); });
    menu->addSeparator();
    return menu;
}

QAction* TDocumentForm::AddDeleteItem(QMenu* menu)
{
    return AddItem(menu, "DeletePosItem", QStringLiteral("&Удалить позицию"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   [this] { DeletePosItemClick(); });
}

// Another child of the frame may use the same keys for its own item.
QAction* TDocumentForm::AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys,
                                std::function<void()> command)
{
    return AddCommandItem(menu, name, caption, keys, std::move(command), this);
}

QString TDocumentForm::ProposedFileName() const
{
    return ReplaceForbiddenChars(DocumentNumber());
}

QString TDocumentForm::StatusText(int panel) const
{
    // A panel index outside the strip gives an empty text rather than failing.
    return panel >= 0 && panel < StatusPanels.size() ? StatusPanels[panel]->text() : QString();
}

QAction* TDocumentForm::Item(const QString& name)
{
    // The first merged menu holding an action of that object name wins. Nullptr means no menu has
    // it.
    for (QMenu* menu : MergedMenus())
        if (auto* action = menu->findChild<QAction*>(name))
            return action;
    return nullptr;
}

// The document's currency, VAT rate and rate snapshot price everything computed from now on, and
// money is shown in its currency.
void TDocumentForm::MakePricingContext()
{
    const TPricingContext context = DocumentPricing();
    SetPricingContext(context);
    // The snapshot pointer is remembered so that ClearPricingContext can tell whether the shared
    // context still belongs to this document.
    ContextRates = context.Rates;
    try {
        // A currency the catalogue cannot name leaves the symbol empty. The formats are still
        // switched to the document's decimals.
        CurrencySymbol = Engine::CurrencyName(context.Currency);
    } catch (const std::exception&) {
        CurrencySymbol.clear();
    }
    Formats().SetCurrency(CurrencySymbol, MoneyDecimals(context.Currency));
    PricingMade();
}

// A context that still points at this document's snapshot must not outlive the document.
void TDocumentForm::ClearPricingContext()
{
    // Comparing pointers means that only this document's own context is cleared. A document
    // activated later keeps its context when this one closes.
    if (!ContextRates || PricingContext().Rates != ContextRates)
        return;
    SetPricingContext({});
    // With no document context, money is formatted with no symbol and 2 decimals.
    Formats().SetCurrency(QString(), 2);
}

void TDocumentForm::Activate()
{
    MakePricingContext();
    UpdateCaption();
    UpdateStatus();
}

void TDocumentForm::UpdateCaption()
{
    // A changed document says so in its caption until it is saved, or undone back to its file.
    QString caption = State.ReadOnly ? State.FileName + QStringLiteral(" [только чтение]") : State.FileName;
    if (!State.Saved)
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
    // Inside an MDI subwindow, the frame shows the subwindow's title, so it gets the same caption.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(caption);
}

void TDocumentForm::UpdateStatus()
{
    const QStringList own = OwnStatus();
    for (int panel = 0; panel < StatusPanels.size(); ++panel)
        StatusPanels[panel]->setText(own.value(panel));
    if (Frame.ActiveChild() != this)
        return;
    // The frame's panels show the active document's size and total; the registry's count and
    // another document's total are not its.
    const int count = EntryCount();
    const int included = IncludedCount();
    Frame.SetStatusPanel(0, QString());
    // With 10 entries of which 7 are included, the panel shows "В расчете: 7 из 10". With all 10
    // included, it shows "Позиций: 10".
    Frame.SetStatusPanel(1, included == count ? QStringLiteral("Позиций: %1").arg(count)
                                              : QStringLiteral("В расчете: %1 из %2").arg(included).arg(count));
    Frame.SetStatusPanel(2, TotalText());
    Frame.SetStatusPanel(3, QString());
}

void TDocumentForm::UpdateCommands(TMainForm& frame)
{
    // The window's own items and exports follow its state even while it is inactive. The frame's
    // shared commands are set only for the active child.
    UpdateOwnCommands();
    const bool included = IncludedCount() > 0;
    UpdateDealerExportItems(ExportItems, included);
    if (frame.ActiveChild() != this)
        return;
    TChildCommands commands;
    // Save is offered only while the document differs from its saved state.
    commands.Save = !State.Saved;
    commands.SaveAs = true;
    commands.Print = included;
    commands.Header = true;
    commands.NewPosition = true;
    commands.EditPosition = CanEditPosition();
    commands.DeletePosition = SelectedRow() >= 0;
    frame.ShowChildCommands(commands);
}

// The columns, the status strip, the caption and the commands after any change.
void TDocumentForm::Refresh()
{
    // The order matters: columns are fitted first, then the texts. Changed is emitted last, after
    // everything shown is up to date.
    List->FitColumns(StretchedColumn);
    UpdateStatus();
    UpdateCaption();
    // The active child leaves the update to the frame's UpdateMenuItems. An inactive one updates
    // its own commands directly.
    if (Frame.ActiveChild() == this)
        Frame.UpdateMenuItems();
    else
        UpdateCommands(Frame);
    emit Changed();
}

void TDocumentForm::RebuildList()
{
    EntryModel->Rebuild();
    // The rebuilt list is reselected at State.CurrentIndex, which ShowStoredDocument and LoadFile
    // set beforehand.
    SelectRow(State.CurrentIndex);
    List->setFocus();
}

void TDocumentForm::SelectRow(int row)
{
    List->SelectRow(row, FirstTextColumn);
    // CurrentRowChanged is called directly so the state and commands follow even when the list's
    // current row did not change.
    CurrentRowChanged();
}

void TDocumentForm::CurrentRowChanged()
{
    const QModelIndex current = List->currentIndex();
    // The value is -1 while no row is current, which SelectedRow and the commands treat as no
    // selection.
    State.CurrentIndex = current.isValid() ? current.row() : -1;
    CurrentChanged();
    UpdateCommands(Frame);
}

int TDocumentForm::SelectedRow() const
{
    return List->SelectedRow();
}

void TDocumentForm::ToggleAllIncluded()
{
    TUndoStep step(*Undo, QStringLiteral("включение всех позиций в расчёт"));
    // When the model toggles nothing, the step ends without MarkChanged, and the document keeps
    // its saved state.
    if (!EntryModel->ToggleAllIncluded())
        return;
    MarkChanged();
    Refresh();
}

void TDocumentForm::MoveEntry(int from, int to)
{
    const int count = EntryCount();
    // An index out of range, or a move onto itself, leaves the document and its history untouched.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    TUndoStep step(*Undo, QStringLiteral("перемещение позиции"));
    MoveInDocument(from, to);
    EntryModel->RowsChanged();
    // The moved entry stays selected at its new index.
    SelectRow(to);
    MarkChanged();
    Refresh();
}

void TDocumentForm::Post(int request)
{
    // The request goes through the frame and comes back later through Deferred, outside the
    // current call.
    Frame.PostDeferred(this, request);
}

void TDocumentForm::Deferred(int message)
{
    // While a command lets events through, requests queue in Waiting in their order until
    // RunWaiting.
    if (Busy) {
        Waiting << message;
        return;
    }
    if (message == WM_HEADERDIALOG)
        RunHeaderDialog();
    else
        Request(message);
}

void TDocumentForm::RunWaiting()
{
    // Waiting is emptied before reposting. Requests that come back while the window is still busy
    // queue again instead of being lost.
    const QList<int> waiting = std::exchange(Waiting, {});
    for (int request : waiting)
        Post(request);
}

void TDocumentForm::PropertyItemClick()
{
    if (!Busy)
        RunHeaderDialog();
}

bool TDocumentForm::RunHeaderDialog()
{
    bool priceSettingsChanged = false;
    bool confirmed = false;
    {
        // The step ends before Refresh and HeaderDone, so only the header change and its pricing
        // belong to it.
        TUndoStep step(*Undo, QStringLiteral("изменение реквизитов"));
        try {
            confirmed = ExecuteHeaderDialog(priceSettingsChanged);
        } catch (const std::exception& e) {
            // After a failure, confirmed stays false, so nothing is marked changed.
            ShowError(ErrorText(e));
        }
        if (confirmed) {
            // The currency or VAT rate may have changed, so the context is rebuilt before anything
            // is repriced.
            MakePricingContext();
            MarkChanged();
        }
    }
    Refresh();
    // HeaderDone runs on cancel and after a failure too, with confirmed false.
    HeaderDone(confirmed, priceSettingsChanged);
    return confirmed;
}

void TDocumentForm::Print()
{
    if (!Busy)
        ExecuteReportList(ReportSource(), this);
}

void TDocumentForm::FillPrintMenu(QMenu& menu)
{
    if (!Busy)
        FillReportMenu(menu, ReportSource(), this);
}

void TDocumentForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Placed)
        PlaceInFrameCorner(*this, PreferredSize());
    Placed = true;
}

void TDocumentForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize stores the child window state, so the last size is remembered.
    StoreChildWindowState(*this);
}

void TDocumentForm::closeEvent(QCloseEvent* event)
{
    if (Busy) {
        // A busy window refuses to close until its command ends.
        event->ignore();
        return;
    }
    if (!State.Saved) {
        const int answer = ShowYesNoCancel(CloseQuestion());
        // Yes saves (as, for a new document) and closes only when the document was saved.
        const bool keep = answer == 0 || (answer == 1 && !Frame.SaveChild(this));
        if (keep) {
            event->ignore();
            return;
        }
    }
    // The context is cleared before the lock is dropped, so no pricing still points at this
    // document's rates.
    ClearPricingContext();
    // The file is free for others as soon as the window is closed, not when it is deleted.
    FileLock.reset();
    // Only panels 1 to 3, the ones UpdateStatus fills with the count and the total, are cleared.
    // Panel 0 is left as it is.
    for (int panel = 1; panel <= 3; ++panel)
        Frame.SetStatusPanel(panel, QString());
    event->accept();
}
