#include "schedule/TickEngine.h"

#include "schedule/Snooze.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace nudgeon {
namespace {

bool IsDue(const TReminder& reminder)
{
    return reminder.Status == rsPending && Today() == reminder.AlarmDate() &&
           CurrentTime() >= reminder.AlarmTimeOfDay();
}

bool PlaysSound(TEventType type)
{
    return type == etShowAndPlay || type == etPlayOnly;
}

bool ShowsWindow(TEventType type)
{
    return type == etShowAndPlay || type == etShowOnly;
}

// The minutes of a snooze answer -N; the lowest answer has no positive counterpart.
std::int32_t SnoozeMinutes(int answer)
{
    if (answer == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return -answer;
}

} // namespace

TickEngine::TickEngine(const TickEngineParts& parts) : parts_(parts) {}

void TickEngine::Timer1Timer()
{
    // The notification's modal loop and the window's event processing run other events in the
    // middle of a tick; a timer event among them, started again by a command, must not begin
    // a second tick inside the first.
    if (ticking_)
        return;
    const TickingFlag ticking(ticking_);
    parts_.Window.EnableTimer(false);
    try {
        RunTick();
    } catch (...) {
        parts_.Window.EnableTimer(true);
        throw;
    }
    parts_.Window.EnableTimer(true);
}

void TickEngine::NoteRunning()
{
    // At most once a minute, and again at once when the clock was put back.
    const TDateTime now = Now();
    // Half a millisecond of slack: a minute of ticks must count as a minute.
    const TDateTime since = now - lastNoted_ + 0.5 / MSecsPerDay;
    if (lastNoted_ != 0 && now >= lastNoted_ && since < 1.0 / MinutesPerDay)
        return;
    parts_.Storage.NoteRunning(now);
    lastNoted_ = now;
}

void TickEngine::TimeLostSince(TDateTime since)
{
    lostSince_ = lostSince_ ? std::min(*lostSince_, since) : since;
}

void TickEngine::PrepareForSleep()
{
    if (asleep_)
        return;
    asleep_ = true;
    sleepStart_ = Now();
    sleepStartSteady_ = ReadClocks().SteadySeconds;
}

void TickEngine::Resumed()
{
    if (!asleep_)
        return;
    asleep_ = false;
    TimeLostSince(sleepStart_);
}

void TickEngine::NoticeLostTime()
{
    const ClockSample sample = ReadClocks();
    if (lastSample_ && TimeLostBetween(*lastSample_, sample)) {
        // Woken, whether or not the login manager has said so yet.
        TimeLostSince(asleep_ ? sleepStart_ : lastTickTime_);
        asleep_ = false;
    } else if (asleep_ && sample.SteadySeconds - sleepStartSteady_ > SleepCalledOffSeconds) {
        asleep_ = false;
    }
    lastSample_ = sample;
    lastTickTime_ = Now();
}

void TickEngine::ReportLostTime()
{
    const TDateTime since = *lostSince_;
    lostSince_.reset();
    const std::vector<MissedReminder> missed =
        MissedBetween(parts_.AlarmGrid.Reminders(), parts_.RepeatingAlarmGrid.Reminders(), since,
                      Now(), GraceMinutes);
    // The status rules, as at a start: a one-time reminder later than the grace is Expired,
    // a repeating reminder's passed slots are skipped.
    Rejudge();
    parts_.Window.RepaintList(ReminderListId::OneTime);
    parts_.Window.RepaintList(ReminderListId::Repeating);
    if (!missed.empty())
        parts_.Window.ShowMissed(missed);
}

void TickEngine::RunTick()
{
    parts_.Window.ShowTime(FormatDateTime("hh:mm:ssam/pm", Now()));
    NoteRunning();
    NoticeLostTime();
    parts_.Window.ProcessMessages();
    if (asleep_)
        return;
    // Back as well as forward: a clock that was wrong and is put right judged the lists for
    // a day that is not today.
    if (Today() != lastDate_) {
        NewDay();
        parts_.Window.RepaintList(ReminderListId::OneTime);
        parts_.Window.RepaintList(ReminderListId::Repeating);
        return;
    }
    if (lostSince_)
        ReportLostTime();
    if (++tickCounter_ < TicksPerScan)
        return;
    tickCounter_ = 0;
    if (savePending_)
        Save();
    if (CanBeDue(ReminderListId::OneTime))
        CheckNormalAlarms();
    if (CanBeDue(ReminderListId::Repeating))
        CheckRepeatAlarms();
}

bool TickEngine::CanBeDue(ReminderListId list)
{
    if (!WakeOnlyWhenDue)
        return true;
    // A scan that finds nothing due changes nothing, so it need not run.
    EarliestDue& earliest = list == ReminderListId::OneTime ? oneTimeDue_ : repeatingDue_;
    return earliest.CanBeDue(Grid(list), Today(), CurrentTime());
}

void TickEngine::CheckNormalAlarms()
{
    ScanList(ReminderListId::OneTime);
}

void TickEngine::CheckRepeatAlarms()
{
    ScanList(ReminderListId::Repeating);
}

void TickEngine::ScanList(ReminderListId list)
{
    ReminderGridRows& grid = Grid(list);
    // Taken once: a snoozed row moves, but no row comes or goes until the scan ends.
    const int lastRow = grid.RowCount() - 1;
    bool removalMarked = false;
    bool answered = false;
    for (int row = 1; row <= lastRow && row < grid.RowCount(); ++row) {
        // Read without marking the list changed; only a reminder that fires is changed.
        const TReminder* candidate = std::as_const(grid).Reminder(row);
        if (candidate == nullptr || !IsDue(*candidate))
            continue;
        TReminder& reminder = *grid.Reminder(row);
        const int answer = Fire(reminder, list == ReminderListId::OneTime);
        if (ApplyAnswer(list, row, reminder, answer))
            answered = true;
        if (answer == AnswerDelete)
            removalMarked = true;
    }
    if (removalMarked)
        RemoveMarkedRows(list);
    if (answered)
        Save();
}

int TickEngine::Fire(const TReminder& reminder, bool deleteOffered)
{
    if (Fired)
        Fired(reminder);
    if (PlaysSound(reminder.EventType))
        parts_.Sound.PlaySoundNow(reminder.SoundFile);
    if (!ShowsWindow(reminder.EventType))
        return AnswerNone;
    return parts_.Notification.Notify(reminder.Description, deleteOffered,
                                      PlaysSound(reminder.EventType));
}

bool TickEngine::ApplyAnswer(ReminderListId list, int row, TReminder& reminder, int answer)
{
    const bool oneTime = list == ReminderListId::OneTime;
    if (answer < 0) {
        if (oneTime)
            AdjustForSnooze(row, SnoozeMinutes(answer));
        else
            AdjustRepeatForSnooze(row, SnoozeMinutes(answer));
        return true;
    }
    if (answer == AnswerNone || answer == AnswerDone) {
        if (oneTime) {
            reminder.Status = rsDone;
            reminder.UpdateStatus();
        } else {
            const TDateTime fired = reminder.AlarmTime;
            reminder.UpdateNextOccurrenceAfresh();
            // Answered within the very millisecond of a once-a-day start, the rule would
            // offer the same start again and the reminder would fire twice.
            if (reminder.Status == rsPending && reminder.AlarmTime <= fired) {
                reminder.AlarmTime = 0;
                reminder.Status = rsNotToday;
            }
        }
        parts_.Window.RepaintList(list);
        return true;
    }
    if (answer == AnswerDelete) {
        // Removed when the scan ends, so that the rows still to visit keep their indexes.
        reminder.Status = rsRemove;
        return true;
    }
    return false;
}

void TickEngine::RemoveMarkedRows(ReminderListId list)
{
    Grid(list).DeleteRowsWhere(
        [](const TReminder& reminder) { return reminder.Status == rsRemove; });
    parts_.Window.RepaintList(list);
}

void TickEngine::Reload()
{
    parts_.AlarmGrid.ClearRows();
    parts_.RepeatingAlarmGrid.ClearRows();
    lastDate_ = Today();
    ReminderList oneTime;
    ReminderList repeating;
    try {
        parts_.Storage.LoadFromDisk(oneTime, repeating);
    } catch (const std::exception&) {
        // A damaged file: keep what was read, as at start-up.
    }
    parts_.AlarmGrid.AssignReminders(std::move(oneTime));
    parts_.RepeatingAlarmGrid.AssignReminders(std::move(repeating));
    parts_.Window.ProcessMessages();
    if (parts_.AlarmGrid.RowCount() > 1)
        parts_.AlarmGrid.SetRow(1);
    parts_.Window.ProcessMessages();
    if (parts_.RepeatingAlarmGrid.RowCount() > 1)
        parts_.RepeatingAlarmGrid.SetRow(1);
}

void TickEngine::NewDay()
{
    // What is still unsaved would be lost by reading the file back.
    if (savePending_)
        Save();
    if (savePending_)
        Rejudge();
    else
        Reload();
}

void TickEngine::Rejudge()
{
    lastDate_ = Today();
    // As a load does it, on the lists in memory.
    for (int row = 1; row < parts_.AlarmGrid.RowCount(); ++row) {
        if (TReminder* reminder = parts_.AlarmGrid.Reminder(row))
            reminder->UpdateStatus();
    }
    for (int row = 1; row < parts_.RepeatingAlarmGrid.RowCount(); ++row) {
        if (TReminder* reminder = parts_.RepeatingAlarmGrid.Reminder(row))
            reminder->UpdateNextOccurrenceAfresh();
    }
}

void TickEngine::SaveChanges()
{
    // A command of the user's own: every failure is shown.
    saveErrorShown_ = false;
    Save();
}

void TickEngine::AdjustForSnooze(int row, std::int32_t minutes)
{
    nudgeon::AdjustForSnooze(parts_.AlarmGrid, row, minutes);
    parts_.Window.RepaintList(ReminderListId::OneTime);
}

void TickEngine::AdjustRepeatForSnooze(int row, std::int32_t minutes)
{
    nudgeon::AdjustRepeatForSnooze(parts_.RepeatingAlarmGrid, row, minutes);
    parts_.Window.RepaintList(ReminderListId::Repeating);
}

void TickEngine::AdjustTime(const AdjustMenuItem& item)
{
    if (!nudgeon::AdjustTime(parts_.AlarmGrid, item.Minutes))
        return;
    parts_.Window.RepaintList(ReminderListId::OneTime);
    SaveChanges();
}

ReminderGridRows& TickEngine::Grid(ReminderListId list)
{
    return list == ReminderListId::OneTime ? parts_.AlarmGrid : parts_.RepeatingAlarmGrid;
}

void TickEngine::Save()
{
    savePending_ = true;
    try {
        parts_.Storage.SaveToDisk(parts_.AlarmGrid.Reminders(),
                                  parts_.RepeatingAlarmGrid.Reminders());
        savePending_ = false;
        saveErrorShown_ = false;
    } catch (const std::exception& error) {
        if (saveErrorShown_)
            return;
        saveErrorShown_ = true;
        parts_.Window.ShowError(error.what());
    }
}

} // namespace nudgeon
