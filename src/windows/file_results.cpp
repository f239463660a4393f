/*
 * Shows the outcome of reading or saving a file. Reads a file in up to two passes: first refusing
 * older versions, then converting only after the user confirms.
 */
#include "windows/file_results.h"

#include "foundation/messages.h"
#include "foundation/wait_guard.h"

void ShowFileResult(const TFileResult& result)
{
    if (result.Status == TFileStatus::NewerVersion)
        ShowWarning(result.Message);
    else if (result.Status == TFileStatus::Failed)
        ShowError(result.Message);
}

TFileResult LoadAsking(const QString& path, const std::function<TFileResult(const QString&, TOlderVersions)>& read)
{
    TFileResult result;
    {
        TWaitGuard wait;
        result = read(path, TOlderVersions::Refuse);
    }
    if (result.Status == TFileStatus::OlderVersion) {
        // Declining returns the OlderVersion result without showing anything.
        if (!ShowConfirm(result.Message))
            return result;
        TWaitGuard wait;
        result = read(path, TOlderVersions::Convert);
    }
    ShowFileResult(result);
    return result;
}
