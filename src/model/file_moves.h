#pragma once

#include <QString>

// Where an order file goes when its row leaves the registry.
enum class TOrderFileBin { Recycle, Archive };

// The path an order file gets in `folder`: its name without the extension, every forbidden
// file-name character and full stop replaced by "_", then "~1", "~2", ... while that name is
// taken, and ".kfo". So A.12.kfo370 becomes A_12.kfo, or A_12~1.kfo beside an existing A_12.kfo.
QString BinTarget(const QString& folder, const QString& source);

enum class TBinMove { Moved, Missing, NotConfigured, Failed };
struct TBinMoveResult
{
    TBinMove Outcome = TBinMove::NotConfigured;
    QString Target; // where the file went, when moved
};

// Moves an order file into the recycle or archive folder under its BinTarget name, creating the
// folder (hidden) when it is missing. A missing source gets a warning and an unset folder leaves
// the file where it is; a failed move is shown with its cause in words and leaves the file where
// it was.
TBinMoveResult MoveOrderFileToBin(const QString& source, const QString& folder, TOrderFileBin bin);

// Moves a file, never over an existing one; across file systems it is copied, then removed.
// 0 when moved, otherwise the system's error code ("file exists" for an existing target).
int MoveFileNoReplace(const QString& source, const QString& target);
