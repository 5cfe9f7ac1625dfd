// The one-second tick: the clock display, the reload at a change of date, and the scans that
// fire due reminders and apply the answers. Every change to the lists goes to the data file
// through the engine, and one that could not be saved stays pending until it is.
#pragma once

#include "lists/ReminderGridRows.h"
#include "lists/ReminderListId.h"
#include "model/DateTime.h"
#include "schedule/AdjustTimeMenu.h"
#include "schedule/EarliestDue.h"
#include "schedule/TickServices.h"
#include "schedule/TimeLoss.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace nudgeon {

// The two lists the tick works on and the services it calls; all outlive the engine.
struct TickEngineParts {
    ReminderGridRows& AlarmGrid;
    ReminderGridRows& RepeatingAlarmGrid;
    Notifier& Notification;
    SoundPlayer& Sound;
    ReminderStorage& Storage;
    TickWindow& Window;
};

class TickEngine {
public:
    // The lists are scanned on every fifth tick that does not reload them: a list in which
    // nothing can be due yet is left unvisited, the earliest time it can have come due kept
    // until the list changes.
    static constexpr std::int32_t TicksPerScan = 5;
    // Off, every fifth tick visits every row, as the comparison of the two ways needs.
    bool WakeOnlyWhenDue = true;

    explicit TickEngine(const TickEngineParts& parts);

    // The handler of the one-second timer. The timer is stopped while the tick works, so the
    // next tick comes a second after this one ends, however long a notification waits.
    void Timer1Timer();

    // Fire each due reminder of the one-time list, then of the repeating list, in row order:
    // sound first, then the notification; its answer is applied before the next row.
    // A scan that applied an answer writes the data file at once.
    void CheckNormalAlarms();
    void CheckRepeatAlarms();

    // Empties both lists and reads them from the data file for today; errors of the load are
    // ignored, keeping what was read. Also the load at start-up.
    void Reload();

    // Saves a change the user made with a command. The save path is the tick's: a failure is
    // shown, and the change stays pending and is saved again at the next scan.
    void SaveChanges();
    // A change is in the lists that the data file does not hold yet.
    bool HasUnsavedChanges() const { return savePending_; }

    // The snooze answer: the reminder fires again `minutes` after now; the list is repainted.
    void AdjustForSnooze(int row, std::int32_t minutes);
    void AdjustRepeatForSnooze(int row, std::int32_t minutes);

    // The adjust-time menu: shifts the current one-time reminder by the item's minutes and
    // writes the data file at once. Does nothing when the current row holds no reminder.
    void AdjustTime(const AdjustMenuItem& item);

    // Time the program did not see pass, from `since` until now: the next tick shows what
    // came due in it and will not fire (TickWindow::ShowMissed) and judges the lists again, as
    // a start judges them, before it scans.
    void TimeLostSince(TDateTime since);
    // The machine is about to sleep: the scans wait until it has woken.
    void PrepareForSleep();
    // The machine has woken: the time since PrepareForSleep was lost. Nothing when the tick
    // has already noticed the sleep by the clocks.
    void Resumed();
    bool Asleep() const { return asleep_; }
    // Told of each reminder as it fires, before its sound and window.
    std::function<void(const TReminder& reminder)> Fired;
    // The clocks each tick reads to notice a sleep or the clock put forward without word;
    // tests set their own.
    std::function<ClockSample()> ReadClocks = nudgeon::ReadClocks;
    // A sleep announced but not noticed by the clocks is taken as called off after this long.
    static constexpr double SleepCalledOffSeconds = 120;

    // Whether a tick is running (a reminder's window may be waiting inside it): changes to the
    // lists from outside wait for its end.
    bool Ticking() const { return ticking_; }

    // Ticks counted since the last scan.
    std::int32_t TickCounter() const { return tickCounter_; }
    // The date of the last load of the lists.
    TDateTime LastDate() const { return lastDate_; }

private:
    // Set for the life of the object.
    class TickingFlag {
    public:
        explicit TickingFlag(bool& flag) : flag_(flag) { flag_ = true; }
        ~TickingFlag() { flag_ = false; }
        TickingFlag(const TickingFlag&) = delete;
        TickingFlag& operator=(const TickingFlag&) = delete;

    private:
        bool& flag_;
    };

    void RunTick();
    void NoteRunning();
    void NoticeLostTime();
    void ReportLostTime();
    bool CanBeDue(ReminderListId list);
    void ScanList(ReminderListId list);
    int Fire(const TReminder& reminder, bool deleteOffered);
    bool ApplyAnswer(ReminderListId list, int row, TReminder& reminder, int answer);
    void RemoveMarkedRows(ReminderListId list);
    ReminderGridRows& Grid(ReminderListId list);
    void Save();
    // The date differs from the date of the last load, either way.
    void NewDay();
    // Works every status and next firing out again for today, keeping the lists as they are.
    void Rejudge();

    TickEngineParts parts_;
    std::int32_t tickCounter_ = 0;
    bool ticking_ = false;
    TDateTime lastNoted_ = 0;
    TDateTime lastDate_ = 0;
    // The clocks and the time at the last tick, to notice time lost between two ticks.
    std::optional<ClockSample> lastSample_;
    TDateTime lastTickTime_ = 0;
    // The earliest moment of lost time not yet reported.
    std::optional<TDateTime> lostSince_;
    bool asleep_ = false;
    TDateTime sleepStart_ = 0;
    double sleepStartSteady_ = 0;
    // A save that failed is tried again at the next scan; its error is shown once only.
    bool savePending_ = false;
    bool saveErrorShown_ = false;
    EarliestDue oneTimeDue_;
    EarliestDue repeatingDue_;
};

} // namespace nudgeon
