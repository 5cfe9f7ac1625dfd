// The last moment the program was known to be running, in a small file of its own beside
// the data file: what came due after it was never shown. The data file does not change.
#pragma once

#include "model/DateTime.h"

#include <filesystem>
#include <optional>

namespace nudgeon {

// "<data file>.lastseen".
std::filesystem::path LastSeenFileFor(const std::filesystem::path& dataFile);

// The moment the file holds; nothing when it is missing or does not read as one.
std::optional<TDateTime> ReadLastSeen(const std::filesystem::path& file);

// Writes the moment as local wall-clock text, "2024-02-05 09:30:00", replacing the file whole
// or not at all; throws with the cause when it cannot.
void WriteLastSeen(const std::filesystem::path& file, TDateTime moment);

} // namespace nudgeon
