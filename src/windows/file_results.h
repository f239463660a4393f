#pragma once

#include <functional>

#include "model/file_result.h"

// How the windows tell what became of an order or selection file: a newer version is a warning,
// any other failure an error; done is said by the window itself.
void ShowFileResult(const TFileResult& result);

// Reads a file through `read`, under the hourglass. An older version is converted only after the
// user agreed to the question; a failure is shown.
TFileResult LoadAsking(const QString& path, const std::function<TFileResult(const QString&, TOlderVersions)>& read);
