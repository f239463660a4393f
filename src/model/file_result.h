#pragma once

#include <QString>

// What became of reading or writing an order or selection file. The core only tells; the windows
// and the command-line tool decide how to show it or what to ask.
enum class TFileStatus {
    Done,
    Converted,    // read from an older version and converted as asked
    OlderVersion, // an older version, not converted: asking whether to convert is the caller's
    NewerVersion, // made by a newer version of the program: not read
    Failed
};

struct TFileResult
{
    TFileStatus Status = TFileStatus::Failed;
    // The text for the user; empty when done without a word to say.
    QString Message;

    bool Ok() const { return Status == TFileStatus::Done || Status == TFileStatus::Converted; }
    explicit operator bool() const { return Ok(); }
};

// Whether reading converts a file of an older version (the file itself is only written on save).
enum class TOlderVersions { Refuse, Convert };
