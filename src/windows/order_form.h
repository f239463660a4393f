#pragma once

#include <QList>
#include <functional>

#include "windows/document_form.h"

class QPlainTextEdit;
class TokfConstruction;
class TokfOrder;
class TPositionListModel;
class TPositionSketch;

// The child window in which one order is edited: the positions with their sketch and summary,
// the header, the calculation of prices, saving under the order-file rules and registering.
class TOrderForm : public TDocumentForm
{
    Q_OBJECT
public:
    explicit TOrderForm(TMainForm& frame);
    ~TOrderForm() override;

    // The frame's view of the window.
    TChildKind Kind() const override { return TChildKind::Order; }
    void NewPosItemClick() override;
    void EditPosition() override;
    void DeletePosItemClick() override;
    QList<QMenu*> MergedMenus() override;

    TokfOrder& Order() { return *OrderObject; }
    TPositionListModel* ListModel() const { return Model; }
    QPlainTextEdit* ConstructionInfo() const { return Info; }

    // The dialogs the commands run; tests put scripted ones in their place. The header dialog
    // reports whether the VAT rate or the currency changed.
    std::function<bool(TokfConstruction&)> PositionDialog;
    std::function<bool(TokfConstruction&)> FittingsDialog;
    std::function<bool(TokfOrder&, bool& priceSettingsChanged)> HeaderDialog;

    // Commands of the window's menus.
    void CopyItemClick();
    void PasteItemClick();
    void SelectAllItemClick();
    void ClearOrderItemClick();
    void MergeItemClick();
    void RecalcItemClick();
    void RegistrateItemClick();
    void SortPosItemClick();
    void SortNameItemClick();
    // Copies of the positions of another order appended to this one (numbers kept).
    void AppendCopies(const TokfOrder& source);
    bool ClipboardHasPositions() const;

private:
    // The document window's hooks.
    QString DocumentNumber() const override;
    TReportDocument ReportSource() override;
    TPricingContext DocumentPricing() const override;
    int MoneyDecimals(int currency) const override;
    void PricingMade() override;
    QStringList OwnStatus() const override;
    int EntryCount() const override;
    int IncludedCount() const override;
    QString TotalText() const override;
    void UpdateOwnCommands() override;
    bool CanEditPosition() const override { return SelectedRow() >= 0; }
    bool ExecuteHeaderDialog(bool& priceSettingsChanged) override;
    void HeaderDone(bool confirmed, bool priceSettingsChanged) override;
    void Request(int message) override;
    void CurrentChanged() override { UpdateInfo(); }
    void MoveInDocument(int from, int to) override;
    void HeaderClicked(int section) override;
    void Export(TExportFormat format) override;
    TFileResult ReadFile(const QString& path, TOlderVersions older) override;
    QByteArray StoredDocument() override;
    void ReadStoredDocument(const QByteArray& bytes) override;
    QString KindTitle() const override { return QStringLiteral("Заказ"); }
    void FileLoaded() override;
    QString TargetFile(const QString& chosen) const override;
    bool NumberAccepted() override;
    TFileResult WriteFile(const QString& path) override;
    void NumberSaved() override;
    void DocumentSaved() override;
    QString CloseQuestion() const override;
    QString RenameQuestion() const override;
    QString MoveFailedText() const override;
    QSize PreferredSize() const override { return {1240, 760}; }

    void CreateMenus();
    void CreateList();
    QWidget* CreateInfoPanel();
    // The positions were added or removed: the list is built anew with `current` selected.
    void PositionsChanged(int current);
    void UpdateInfo();
    bool RegisterInRegistry(bool silent);
    QList<int> SelectedRows() const;

    std::unique_ptr<TokfOrder> OrderObject;
    TPositionListModel* Model = nullptr;
    TPositionSketch* Sketch = nullptr;
    QPlainTextEdit* Info = nullptr;

    QMenu* EditMenu = nullptr;
    QMenu* OrderMenu = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* SelectAllItem = nullptr;
    QAction* ClearOrderItem = nullptr;
    QAction* MergeItem = nullptr;
    QAction* NewPosItem = nullptr;
    QAction* EditPosItem = nullptr;
    QAction* DeletePosItem = nullptr;
    QAction* RecalcItem = nullptr;
    QAction* RegistrateItem = nullptr;
    QAction* SortPosItem = nullptr;
    QAction* SortNameItem = nullptr;
};
