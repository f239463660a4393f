#pragma once

#include <QString>
#include <functional>

#include "export/export_format.h"
#include "export/export_request.h"

class TExportSource;

// When the export file exists already, whether to replace it: the dialogs ask the user the
// question; without one (the command line, where the file was named on purpose) it is replaced.
using TOverwrite = std::function<bool(const QString& question)>;

enum class TWriteOutcome {
    Written, // the request is in the file
    Kept,    // the user kept the existing file; nothing was written
    Failed   // the failure was shown; a file of that name was left as it was
};

// Writes the request file of the source after the dialog's OK: creates the folder, asks before
// replacing a file, builds the material list (the Vorne request by article name) and writes the
// format. The request is first written beside the file under its name with "~" and takes the
// file's name only when complete, so that a failed export never leaves a partial request under
// the name a dealer takes; what was written before a failure stays in the "~" file and the
// message says so.
TWriteOutcome WriteExportFile(TExportFormat format, const TExportSource& source, const TExportRequest& request,
                              const TOverwrite& overwrite);

struct TExportOutcome
{
    TWriteOutcome Write = TWriteOutcome::Failed;
    bool UploadTried = false;
    bool Uploaded = false;
};

// Everything after the dialog's OK: the request is remembered, the file written, and an XML
// request with Upload set is sent to the FTP server of the settings. A request whose file could
// not be written is not sent; a file the user chose to keep is sent as it is.
TExportOutcome RunExport(TExportFormat format, const TExportSource& source, const TExportRequest& request,
                         const TOverwrite& overwrite);
