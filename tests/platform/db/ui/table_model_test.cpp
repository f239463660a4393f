/*
 * Checks that TTableModel's vertical header shows only a state mark for the cursor's row. A
 * TDataGrid bound to the model moves the TTable cursor when its current index changes, and the
 * table's Edit, Append and Cancel change the mark the model reports for that row.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"
#include "platform/db/ui/table_model.h"

namespace {
TTableDef ItemsDef()
{
    TTableDef def;
    def.Name = QStringLiteral("Items");
    def.FileName = QStringLiteral("Items.DB");
    def.Fields = ParseFieldList(QStringLiteral("ID:A10 Name:A20"));
    def.Indexes = {{QString(), {QStringLiteral("ID")}, false, true}};
    return def;
}

// Collects the vertical header text of every model row; rows the cursor is not on give empty text.
QStringList Indicators(const TTableModel& model)
{
    QStringList marks;
    for (int row = 0; row < model.rowCount(); ++row)
        marks << model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    return marks;
}
} // namespace

// The row header marks the cursor's row and whether it is browsed, edited or inserted; it never
// shows row numbers, which a large table's narrow header would cut.
TEST(TableModel, RowHeaderIndicatesTheCursorAndItsState)
{
    QTemporaryDir dir;
    TDatabase db{QStringLiteral("TEST")};
    db.Open(dir.filePath(QStringLiteral("t.sqlite")), true);
    db.EnsureTable(ItemsDef());
    db.Exec(QStringLiteral("INSERT INTO Items VALUES ('A', 'a'), ('B', 'b'), ('C', 'c')"));
    TTable table{ItemsDef()};
    table.SetDatabase(&db);
    table.Open();
    TTableModel model(table, {{QStringLiteral("ID"), QStringLiteral("Код")}});
    TDataGrid grid;
    grid.SetTableModel(&model);

    // Selecting model row 1 in the grid moves the cursor to B, so only that row carries the cursor
    // mark.
    grid.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(Indicators(model), QStringList({"", QStringLiteral("\u25B6"), ""}));
    table.Edit();
    EXPECT_EQ(Indicators(model), QStringList({"", "I", ""}));
    table.Cancel();
    // Append adds a fourth model row for the new record, and the mark moves to it.
    table.Append();
    EXPECT_EQ(Indicators(model), QStringList({"", "", "", "*"}));
    table.Cancel();
    grid.setCurrentIndex(model.index(2, 0));
    EXPECT_EQ(Indicators(model), QStringList({"", "", QStringLiteral("\u25B6")}));
}
