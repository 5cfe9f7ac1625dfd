/*
 * Ties one data file path to the load and save routines in DataFile and to the ids, UIDs and
 * last-seen files kept beside it. A load fills the lists, tells a problem message through the
 * callback, gives the reminders their numbers and UIDs, then raises the reader's error. A save
 * writes the data file first, then the ids and UIDs, then calls Saved.
 */
#include "store/DataFileStore.h"

#include "store/DataFile.h"
#include "store/LastSeen.h"
#include "store/ReminderIds.h"
#include "store/ReminderUids.h"

#include <chrono>
#include <exception>
#include <utility>

namespace nudgeon {

DataFileStore::DataFileStore(std::filesystem::path file,
                             std::function<void(const std::string&)> tellProblem)
    : file_(std::move(file)), tellProblem_(std::move(tellProblem)),
      lastSeenBeforeStart_(ReadLastSeen(LastSeenFileFor(file_)))
{}

void DataFileStore::RemoveAbandonedSaves()
{
    nudgeon::RemoveAbandonedSaves(file_, std::chrono::seconds(0));
    nudgeon::RemoveAbandonedSaves(LastSeenFileFor(file_), std::chrono::seconds(0));
    nudgeon::RemoveAbandonedSaves(IdsFileFor(file_), std::chrono::seconds(0));
    nudgeon::RemoveAbandonedSaves(UidsFileFor(file_), std::chrono::seconds(0));
}

std::string DataFileStore::SaveRefusal() const
{
    return nudgeon::SaveRefusal(file_);
}

void DataFileStore::LoadFromDisk(ReminderList& oneTime, ReminderList& repeating)
{
    TDateTime lastDate = 0;
    const DataFileLoad load = LoadDataFile(file_, oneTime, repeating, lastDate);
    const std::string message = LoadProblemMessage(file_, load);
    // A message equal to the last one told is not told again; a clean load stores an empty one, so
    // a later problem is told anew.
    if (!message.empty() && message != problemTold_ && tellProblem_)
        tellProblem_(message);
    problemTold_ = message;
    // Numbers and UIDs are assigned before the error is raised, so a damaged load's reminders
    // still get them.
    AssignIds(IdsFileFor(file_), oneTime, repeating);
    AssignUids(UidsFileFor(file_), oneTime, repeating);
    if (load.error)
        std::rethrow_exception(load.error);
}

void DataFileStore::SaveToDisk(const ReminderList& oneTime, const ReminderList& repeating)
{
    // If this throws, the side files are not written and Saved is not called.
    nudgeon::SaveToDisk(file_, oneTime, repeating);
    try {
        WriteIds(IdsFileFor(file_), oneTime, repeating);
        WriteUids(UidsFileFor(file_), oneTime, repeating);
    } catch (const std::exception&) {
        // Only scripts and calendars lean on the numbers and UIDs; the lists are safe without
        // them.
    }
    if (Saved)
        Saved();
}

void DataFileStore::NoteRunning(TDateTime now)
{
    try {
        WriteLastSeen(LastSeenFileFor(file_), now);
    } catch (const std::exception&) {
        // Only the report of missed reminders leans on it; the lists are safe without it.
    }
}

} // namespace nudgeon
