// ReminderCommands: what New, Edit, Delete, Clone and the two purges do to the lists and the
// data file once the user has answered. The main window asks (the editors, the questions)
// and repaints; these need no window, so tests drive them directly.
#pragma once

#include "lists/ReminderGridRows.h"
#include "lists/ReminderListId.h"
#include "model/Reminder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nudgeon {

class TickEngine;

class ReminderCommands {
public:
    // Saves through the tick engine, as the window's commands do.
    ReminderCommands(ReminderGridRows& oneTime, ReminderGridRows& repeating, TickEngine& engine);
    // Saves through `save`: the command line's edits while no copy of the program runs.
    ReminderCommands(ReminderGridRows& oneTime, ReminderGridRows& repeating,
                     std::function<void()> save);

    // Adds a one-time reminder at its place in time order, judges its status and saves; the
    // new row becomes the current one.
    void AddOneTime(std::unique_ptr<TReminder> reminder);
    // Gives the one-time reminder in `row` the time, text, sound and event type of `edited`,
    // judges it afresh (a Done reminder becomes Pending again), moves it into time order and
    // saves. False when there is no such row.
    bool EditOneTime(int row, const TReminder& edited);
    // Adds a repeating reminder at the end of its list with its next firing, and saves.
    void AddRepeating(std::unique_ptr<TReminder> reminder);
    // Puts `replacement` in `row` with its next firing worked out afresh, and saves.
    bool ReplaceRepeating(int row, std::unique_ptr<TReminder> replacement);
    // Removes the row and saves. False when there is no such row.
    bool Delete(ReminderListId list, int row);
    // Copies the one-time reminder in `row` into its place in time order and saves.
    bool CloneOneTime(int row);
    // Removes every one-time reminder with that status and returns how many; the next save
    // takes the change to the file.
    int Purge(TReminderStatus status);
    // The row of the list that holds the reminder: the one with that number when it has one,
    // else that very object; 0 when none does (it was deleted).
    int RowOf(ReminderListId list, const TReminder* reminder, std::uint32_t id = 0) const;
    // Answers to a reminder that came due unseen. MarkDone makes a one-time reminder Done,
    // as Ok in its notification would have; RemindAgain is the notification's snooze. Both
    // save; false when there is no such row.
    bool MarkDone(int row);
    bool RemindAgain(ReminderListId list, int row, std::int32_t minutes);
    // Writes the lists to the data file now (after a purge, for one).
    void SaveChanges() { Save(); }
    // Runs `changes` (commands of this class) with one save at their end instead of one per
    // command: an import of a thousand events writes the file once.
    void SaveOnceFor(const std::function<void()>& changes);
    // What the purge tells the user: "No reminders deleted" or "Deleted N reminders marked W".
    static std::string PurgeReport(int count, const std::string& word);

private:
    ReminderGridRows& Rows(ReminderListId list);
    const ReminderGridRows& Rows(ReminderListId list) const;
    void Save();

    ReminderGridRows& oneTime_;
    ReminderGridRows& repeating_;
    std::function<void()> save_;
    bool holdingSaves_ = false;
    bool savePending_ = false;
};

} // namespace nudgeon
