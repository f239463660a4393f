#pragma once

#include <QString>

class TTable;

// Re-reads an open table before a chooser shows it: with a shared catalogue server another seat
// may have changed its rows since they were read. The current row stays where it still exists.
void RefreshForChooser(TTable& table);

// A shared table object's filter, filter switch and order as a dialog found them. The dialogs
// that filter or reorder a catalogue table for the user put them back however they close,
// keeping the row the user stood on when it is still visible.
class TTableState
{
public:
    explicit TTableState(TTable& table);
    ~TTableState() { Restore(); }
    TTableState(const TTableState&) = delete;
    TTableState& operator=(const TTableState&) = delete;

    // Idempotent; never raises (the state put back was valid when it was read).
    void Restore() noexcept;

private:
    TTable& Table;
    QString Filter;
    bool Filtered;
    QString IndexName;
    QString IndexFields;
    bool Restored = false;
};
