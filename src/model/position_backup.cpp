/*
 * Copies the position into a stream when built and writes it back when destroyed, unless
 * committed.
 */
#include "model/position_backup.h"

#include "foundation/error.h"
#include "model/construction.h"

TPositionBackup::TPositionBackup(TokfConstruction& position) : Position(position) { Position.SaveBackup(Copy); }

TPositionBackup::~TPositionBackup() { Restore(); }

QString TPositionBackup::Restore()
{
    if (Committed)
        return {};
    // Marked first, so a restore runs only once.
    Committed = true;
    try {
        Position.RestoreBackup(Copy);
        return {};
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
}
