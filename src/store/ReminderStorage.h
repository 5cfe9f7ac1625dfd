// Where the tick engine and the commands keep both lists: the data file, or a stand-in.
#pragma once

#include "model/Reminder.h"

namespace nudgeon {

class ReminderStorage {
public:
    virtual ~ReminderStorage() = default;
    // Appends the stored reminders to the two empty lists, each one-time reminder with its
    // status and each repeating one with its next firing worked out for today. On an error
    // the reminders read so far stay in the lists, and the error is raised.
    virtual void LoadFromDisk(ReminderList& oneTime, ReminderList& repeating) = 0;
    // Replaces the file's contents by the two lists; raises an error carrying the message
    // to show when the file cannot be written.
    virtual void SaveToDisk(const ReminderList& oneTime, const ReminderList& repeating) = 0;
    // Notes that the program runs at this moment, so that a later start knows for how long
    // it was away. A convenience: a failure is not reported.
    virtual void NoteRunning(TDateTime /*now*/) {}
};

} // namespace nudgeon
