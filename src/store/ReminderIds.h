// The numbers by which scripts know reminders for their whole life, in a small file of its own
// beside the data file ("<data file>.ids"): the data file's format does not change, and an
// older copy of the program that rewrites the data file only makes the numbers start afresh.
#pragma once

#include "model/Reminder.h"

#include <filesystem>

namespace nudgeon {

std::filesystem::path IdsFileFor(const std::filesystem::path& dataFile);

// Gives each reminder of the two lists, as loaded, its number from the file when the file
// describes lists of these lengths; otherwise (no file, a damaged one, one of other lists)
// each gets a fresh number, above every number the file or the lists hold.
void AssignIds(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating);

// Gives every reminder without a number a fresh one, then writes the numbers of both lists in
// their order, replacing the file whole or not at all; throws with the cause when it cannot.
void WriteIds(const std::filesystem::path& file, const ReminderList& oneTime,
              const ReminderList& repeating);

} // namespace nudgeon
