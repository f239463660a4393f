#pragma once

#include <QString>

#include "foundation/typed_stream.h"

class TokfConstruction;

// A position as it was before a change: unless the change is committed, the position is put back
// when the guard goes, so that a change failing half-way leaves nothing of itself behind.
class TPositionBackup
{
public:
    // Raises (with the system's text) when the copy cannot be taken.
    explicit TPositionBackup(TokfConstruction& position);
    ~TPositionBackup();
    TPositionBackup(const TPositionBackup&) = delete;
    TPositionBackup& operator=(const TPositionBackup&) = delete;

    // The change stands: the position is kept as it is now.
    void Commit() { Committed = true; }
    // Puts the position back now; the text of a failed restore, empty when it worked.
    QString Restore();

private:
    TokfConstruction& Position;
    TSpecStream Copy;
    bool Committed = false;
};
