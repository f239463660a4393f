#pragma once

#include <QString>
#include <optional>

// Order numbers are free text typed by the user; the last number saved is kept in the file
// Diravir.lon so that the next one can be typed after it. The file is 31 bytes: the length of the
// number (0 to 30), then its Windows-1251 characters, then filler.

inline constexpr int OrderNumberLength = 30; // the registry's No field

// Diravir.lon in the orders folder, or beside the executable when no orders folder is set.
QString LastNumberFile();
// The number stored there; nothing when the file is missing or unreadable.
std::optional<QString> ReadLastNumber();
// Replaces the file with the number, cut to its first 30 characters; raises TError when the
// file cannot be written.
void WriteLastNumber(const QString& number);
