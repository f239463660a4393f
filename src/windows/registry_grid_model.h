#pragma once

#include <QStringList>

#include "platform/db/ui/table_model.h"

// The registry grid's rows with the check box of the marks in the first column ("[...]"). Marks
// are kept by order number, in marking order, so that they outlive the re-reading of the table
// after every command (the registry is unique by number).
class TRegistryGridModel : public TTableModel
{
    Q_OBJECT
public:
    enum TColumn { colMark, colNo, colDate, colCustomer, colObject, colCost, ColumnCount };

    TRegistryGridModel(TTable& table, QObject* parent = nullptr);

    QString NumberAt(int row) const;
    bool IsMarked(int row) const;
    void SetMarked(int row, bool marked);
    // Marks every row from `from` to `to` (either order), in that direction.
    void MarkRange(int from, int to);
    void MarkAll();
    void ClearMarks();
    // The marked numbers in marking order, without those no longer in the table.
    QStringList Marks() const;
    bool AnyMarked() const { return !Marks().isEmpty(); }

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void MarksChanged();

private:
    void MarkChanged(int row);
    QStringList Marked;
    int NoField = -1;
};
