#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "windows/document_form.h"

class TOrderListForm;
class TokfOrderSelection;
class TSelectionListModel;

// The child window in which one selection is put together: positions of order files, taken in
// from chosen files or from the orders marked in the registry, with their included flags, order,
// header and file.
class TOrderSelectionForm : public TDocumentForm
{
    Q_OBJECT
public:
    // `source` is the registry window whose marked orders the new selection takes, or null.
    explicit TOrderSelectionForm(TMainForm& frame, TOrderListForm* source = nullptr);
    ~TOrderSelectionForm() override;

    // The frame's view of the window.
    TChildKind Kind() const override { return TChildKind::Selection; }
    void NewPosItemClick() override { AddOrderItemClick(); }
    void DeletePosItemClick() override;
    QList<QMenu*> MergedMenus() override;

    // Commands of the window's menus.
    void AddOrderItemClick();
    void AddOrderFiles(const QStringList& paths);
    // The orders marked in the registry window the selection was asked from.
    void AddMarkedOrders();
    void RefreshSelectionItemClick();
    void SortOrderItemClick();
    void SortPosItemClick();
    void SortNameItemClick();
    void SortFileNameItemClick();

    TokfOrderSelection& Selection() { return *SelectionObject; }
    TSelectionListModel* ListModel() const { return Model; }
    bool HasSource() const { return !Source.isNull(); }

    // What the commands ask of others; tests put scripted ones in their place. The header
    // dialog reports whether the price settings changed; the file dialog returns the chosen
    // paths, none when cancelled.
    std::function<bool(TokfOrderSelection&, bool& priceSettingsChanged)> HeaderDialog;
    std::function<QStringList()> ChooseOrderFiles;

private:
    // The document window's hooks.
    QString DocumentNumber() const override;
    TReportDocument ReportSource() override;
    TPricingContext DocumentPricing() const override;
    int MoneyDecimals(int currency) const override;
    QStringList OwnStatus() const override;
    int EntryCount() const override;
    int IncludedCount() const override;
    void UpdateOwnCommands() override;
    bool ExecuteHeaderDialog(bool& priceSettingsChanged) override;
    void HeaderDone(bool confirmed, bool priceSettingsChanged) override;
    void Request(int message) override;
    void MoveInDocument(int from, int to) override;
    void HeaderClicked(int section) override;
    void Export(TExportFormat format) override;
    TFileResult ReadFile(const QString& path, TOlderVersions older) override;
    QByteArray StoredDocument() override;
    void ReadStoredDocument(const QByteArray& bytes) override;
    QString KindTitle() const override { return QStringLiteral("Выборка"); }
    TFileResult WriteFile(const QString& path) override;
    QString CloseQuestion() const override;
    QString RenameQuestion() const override;
    QString MoveFailedText() const override;
    QSize PreferredSize() const override { return {1100, 640}; }

    void CreateMenus();
    void CreateList();
    void TouchedEntries(const QList<int>& touched, int rowsBefore);
    void Sorted();

    std::unique_ptr<TokfOrderSelection> SelectionObject;
    // The registry window the selection was asked from, until its marked orders are taken in.
    QPointer<TOrderListForm> Source;
    TSelectionListModel* Model = nullptr;

    QMenu* SelectionMenu = nullptr;
    QAction* AddOrderItem = nullptr;
    QAction* DeletePosItem = nullptr;
    QAction* RefreshSelectionItem = nullptr;
    QList<QAction*> SortItems;
};
