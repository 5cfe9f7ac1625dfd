// The calendar identity (iCalendar UID) of each reminder, in a small file of its own beside the
// data file ("<data file>.uids", one "number uid" line per reminder): an import of the same
// calendar finds the reminders it made before, and an export gives each reminder the same UID
// every time. Keyed by the reminders' numbers, which outlive every reordering of the lists.
#pragma once

#include "model/Reminder.h"

#include <filesystem>
#include <string>

namespace nudgeon {

std::filesystem::path UidsFileFor(const std::filesystem::path& dataFile);

// Gives each reminder of the lists (numbered already) the UID the file holds for its number;
// the others keep none until GiveUids. A missing or damaged file gives none.
void AssignUids(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating);

// A fresh UID for every reminder without one; true when any was given.
bool GiveUids(const ReminderList& oneTime, const ReminderList& repeating);

// A new, unique UID.
std::string NewUid();

// Writes the UIDs of the reminders that have one (and a number), replacing the file whole or
// not at all; throws with the cause when it cannot.
void WriteUids(const std::filesystem::path& file, const ReminderList& oneTime,
               const ReminderList& repeating);

} // namespace nudgeon
