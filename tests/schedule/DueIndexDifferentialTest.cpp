// The tick that leaves a list unvisited while nothing in it can be due, run beside the tick
// that scans every row every fifth second, through the same days of ticks, commands, answers
// and clock changes: every firing, answer, window and save must be the same in both.
#include "TickFakes.h"
#include "lists/ReminderGridRows.h"
#include "reliability/support/SplitMix.h"
#include "schedule/AdjustTimeMenu.h"
#include "schedule/ReminderCommands.h"
#include "schedule/TickEngine.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

using MSecs = std::int64_t;

using Random = test::SplitMix;

// The wall clock the reminders are judged by, and the clock that only runs (it stops in no
// sleep here): a wall clock put forward past it is time lost to the engine.
struct Clocks {
    test::FakeClock wall;
    double steadySeconds = 1000;

    explicit Clocks(TDateTime start) : wall(start) {}
    MSecs WallMSecs() const { return std::llround(wall.Get() * MSecsPerDay); }
    void Run(MSecs msecs)
    {
        wall.AdvanceMSecs(msecs);
        steadySeconds += static_cast<double>(msecs) / 1000;
    }
    ClockSample Sample() const
    {
        const double wallSeconds = static_cast<double>(WallMSecs()) / 1000;
        return {wallSeconds, steadySeconds, steadySeconds};
    }
};

// Tells the missed reminders by name, not only how many.
class MissedLoggingWindow : public test::FakeTickWindow {
public:
    explicit MissedLoggingWindow(test::EventLog& log) : FakeTickWindow(log), log_(log) {}
    void ShowMissed(const std::vector<MissedReminder>& missed) override
    {
        for (const MissedReminder& line : missed)
            log_.push_back("missed " + line.Description + " x" + std::to_string(line.Count));
    }

private:
    test::EventLog& log_;
};

// One program: its lists, its engine and its commands, logging all it does.
struct World {
    test::EventLog log;
    test::FakeNotifier notification{log};
    test::FakeSound sound{log};
    test::FakeStorage storage{log};
    MissedLoggingWindow window{log};
    ReminderGridRows oneTime;
    ReminderGridRows repeating;
    TickEngine engine{{oneTime, repeating, notification, sound, storage, window}};
    ReminderCommands commands{oneTime, repeating, engine};
    std::map<std::string, int> windowsShown;

    World(Clocks& clocks, bool wakeOnlyWhenDue)
    {
        engine.WakeOnlyWhenDue = wakeOnlyWhenDue;
        engine.ReadClocks = [&clocks] {
            return clocks.Sample();
        };
        engine.Fired = [this, &clocks](const TReminder& reminder) {
            log.push_back("fired " + reminder.Description + " at " +
                          std::to_string(clocks.WallMSecs()));
        };
        // The user's answer depends on the reminder and on how often it was shown; reading
        // it takes a while, now and then long enough for other reminders, or midnight, to
        // come meanwhile.
        notification.Answer = [this, &clocks](const std::string& message, bool) {
            const int shown = ++windowsShown[message];
            Random choice(std::hash<std::string>{}(message)*31 + static_cast<unsigned>(shown));
            const MSecs thinking[] = {0, 300, 2000, 9000, 45000, 200000};
            clocks.Run(choice.Pick(thinking));
            const int answers[] = {AnswerDone, AnswerDone, AnswerDone, AnswerDelete, -1,
                                   -5,         -30,        -60,        -1440,        3};
            const int answer = choice.Pick(answers);
            log.push_back("answer " + std::to_string(answer));
            return answer;
        };
    }

    // Both lists as text: order, time, status.
    std::string Lists() const
    {
        std::string text;
        for (const ReminderGridRows* rows : {&oneTime, &repeating}) {
            for (const auto& reminder : rows->Reminders())
                text += reminder->Description + "@" + std::to_string(reminder->AlarmTime) + ":" +
                        std::to_string(reminder->Status) + " ";
            text += "| ";
        }
        return text;
    }
};

// What the user or the machine does between two ticks; drawn once, done to both programs.
struct Action {
    int kind = 0;
    int row = 0;
    ReminderListId list = ReminderListId::OneTime;
    TDateTime time = 0;
    std::int32_t minutes = 0;
    std::string name;
    TEventType type = etShowAndPlay;
    std::string daysSpec;
    std::int32_t every = 0;
    bool hasUntil = false;
    TDateTime until = 0;
};

enum ActionKind {
    AddOneTime,
    EditOneTime,
    AddRepeating,
    ReplaceRepeating,
    DeleteRow,
    CloneOneTime,
    PurgeDone,
    PurgeExpired,
    MarkDone,
    RemindAgain,
    AdjustTime,
    SetClockBack,
    SetClockBackADay,
    PutClockForward,
    ActionKinds
};

std::string RandomDaysSpec(Random& random)
{
    std::string days;
    for (char day = '0'; day <= '6'; ++day)
        if (random.Below(3) != 0)
            days += day;
    return days.empty() ? std::string("1") : days;
}

Action Draw(Random& random, int serial, int oneTimeRows, int repeatingRows)
{
    const TEventType types[] = {etShowAndPlay, etShowAndPlay, etShowOnly, etPlayOnly, etNothing};
    // How often each kind comes, in the order of ActionKind: mostly new and edited reminders,
    // now and then the clock set.
    const int weights[ActionKinds] = {200, 80, 50, 30, 40, 40, 10, 10, 30, 50, 60, 20, 1, 20};
    int pick = random.Below(std::accumulate(std::begin(weights), std::end(weights), 0));
    Action action;
    while (pick >= weights[action.kind])
        pick -= weights[action.kind++];
    action.name = "N" + std::to_string(serial);
    action.type = random.Pick(types);
    // Mostly soon, some already past, some days ahead; often on a whole minute, as the editor
    // gives it, so that several come due at once.
    const std::int32_t offsets[] = {-20, -5, -1, 0, 1, 2, 3, 5, 10, 30, 90, 600, 1440, 4000};
    action.minutes = random.Pick(offsets);
    action.time =
        random.Below(2) == 0
            ? AddMinutes(action.minutes, Now())
            : std::floor(AddMinutes(action.minutes, Now()) * MinutesPerDay + 0.5) / MinutesPerDay;
    const bool oneTime = random.Below(2) == 0;
    action.list = oneTime ? ReminderListId::OneTime : ReminderListId::Repeating;
    const int rows = oneTime ? oneTimeRows : repeatingRows;
    action.row = rows > 0 ? 1 + random.Below(rows) : 0;
    if (action.kind == EditOneTime || action.kind == CloneOneTime || action.kind == MarkDone ||
        action.kind == AdjustTime)
        action.row = oneTimeRows > 0 ? 1 + random.Below(oneTimeRows) : 0;
    if (action.kind == ReplaceRepeating)
        action.row = repeatingRows > 0 ? 1 + random.Below(repeatingRows) : 0;
    action.daysSpec = RandomDaysSpec(random);
    const std::int32_t intervals[] = {0, 0, 1, 5, 15, 30, 60, 120};
    action.every = random.Pick(intervals);
    action.hasUntil = random.Below(2) == 0;
    action.until = TimeOf(AddMinutes(30 + random.Below(300), Now()));
    return action;
}

std::unique_ptr<TReminder> RepeatingOf(const Action& action)
{
    return TReminder::CreateRepeating(rkRepeating, TimeOf(action.time), action.hasUntil,
                                      action.until, action.daysSpec, action.every, action.name,
                                      action.name + ".mid", action.type);
}

void Apply(World& world, const Action& action)
{
    const bool hasRow = action.row > 0;
    switch (action.kind) {
    case AddOneTime:
        world.commands.AddOneTime(TReminder::CreateOneTime(rkOneTime, action.time, action.name,
                                                           action.name + ".wav", action.type));
        break;
    case EditOneTime:
        if (hasRow)
            world.commands.EditOneTime(
                action.row, *TReminder::CreateOneTime(rkOneTime, action.time, action.name,
                                                      action.name + ".wav", action.type));
        break;
    case AddRepeating:
        world.commands.AddRepeating(RepeatingOf(action));
        break;
    case ReplaceRepeating:
        if (hasRow)
            world.commands.ReplaceRepeating(action.row, RepeatingOf(action));
        break;
    case DeleteRow:
        if (hasRow)
            world.commands.Delete(action.list, action.row);
        break;
    case CloneOneTime:
        if (hasRow)
            world.commands.CloneOneTime(action.row);
        break;
    case PurgeDone:
    case PurgeExpired:
        world.commands.Purge(action.kind == PurgeDone ? rsDone : rsExpired);
        world.commands.SaveChanges();
        break;
    case MarkDone:
        if (hasRow)
            world.commands.MarkDone(action.row);
        break;
    case RemindAgain:
        if (hasRow)
            world.commands.RemindAgain(action.list, action.row, 1 + action.row % 20);
        break;
    case AdjustTime:
        if (hasRow) {
            world.oneTime.SetRow(action.row);
            const AdjustMenuItem& item =
                AdjustItemTimeMenu[static_cast<std::size_t>(action.row) % 9];
            world.engine.AdjustTime(item);
        }
        break;
    default:
        // The clock is one for both programs: the driver sets it.
        break;
    }
}

// The reminders the programs start with, in the data file.
void FillDataFile(test::FakeStorage& storage, Random& random, TDateTime start, int days)
{
    const TEventType types[] = {etShowAndPlay, etShowOnly, etPlayOnly, etNothing};
    for (int i = 0; i < 150; ++i) {
        // Whole minutes of the days ahead; the first ones just before the start.
        const int minute = random.Below(days * 1440) - (i < 10 ? days * 1440 : 0);
        const TDateTime due = std::floor(start) + minute / MinutesPerDay;
        const std::string name = "O" + std::to_string(i);
        storage.OneTimeFile.push_back(
            TReminder::CreateOneTime(rkOneTime, due, name, name + ".wav", random.Pick(types)));
    }
    std::stable_sort(storage.OneTimeFile.begin(), storage.OneTimeFile.end(),
                     [](const auto& a, const auto& b) { return a->AlarmTime < b->AlarmTime; });
    const std::int32_t intervals[] = {0, 0, 10, 15, 30, 60, 120};
    for (int i = 0; i < 60; ++i) {
        const std::string name = "R" + std::to_string(i);
        const int startMinute = random.Below(1440);
        storage.RepeatingFile.push_back(TReminder::CreateRepeating(
            rkRepeating, startMinute / MinutesPerDay, random.Below(2) == 0,
            (startMinute + random.Below(600)) % 1440 / MinutesPerDay, RandomDaysSpec(random),
            random.Pick(intervals), name, name + ".mid", random.Pick(types)));
    }
}

struct RunShape {
    const char* name;
    std::uint64_t seed;
    int days;
    // Seconds from one tick to the next: 1, or up to this many on a machine too busy to
    // keep the second.
    int longestTick;
    // One action in this many ticks, on average.
    int ticksPerAction;
};

struct RunCounts {
    int ticks = 0;
    int actions = 0;
    int firings = 0;
    // How often each program read the clock in its ticks: a scan reads it for every
    // pending reminder.
    long fullClockReads = 0;
    long indexedClockReads = 0;
};

RunCounts RunSideBySide(const RunShape& shape)
{
    Random random(shape.seed);
    // Monday 2024-03-04, a quarter second after 07:00.
    const TDateTime start = EncodeDate(2024, 3, 4) + EncodeTime(7, 0, 0, 250);
    int reads = 0;
    Clocks clocks(start);
    SetClock([&] {
        ++reads;
        return clocks.wall.Get();
    });
    World full(clocks, false);
    World indexed(clocks, true);
    FillDataFile(full.storage, random, start, shape.days);
    indexed.storage.OneTimeFile = test::FakeStorage::Copy(full.storage.OneTimeFile);
    indexed.storage.RepeatingFile = test::FakeStorage::Copy(full.storage.RepeatingFile);
    for (World* world : {&full, &indexed})
        world->engine.Reload();

    RunCounts counts;
    const MSecs end = clocks.WallMSecs() + static_cast<MSecs>(shape.days) * MSecsPerDay;
    int serial = 0;
    int lastDay = static_cast<int>(Today());
    while (clocks.WallMSecs() < end) {
        if (random.Below(shape.ticksPerAction) == 0) {
            const Action action =
                Draw(random, serial++, full.oneTime.RowCount() - 1, full.repeating.RowCount() - 1);
            ++counts.actions;
            if (action.kind == SetClockBack)
                clocks.wall.AdvanceMSecs(-static_cast<MSecs>(1 + random.Below(90)) * 60000);
            else if (action.kind == SetClockBackADay)
                clocks.wall.AdvanceMSecs(-MSecsPerDay);
            else if (action.kind == PutClockForward)
                clocks.wall.AdvanceMSecs(static_cast<MSecs>(2 + random.Below(120)) * 60000);
            for (World* world : {&full, &indexed})
                Apply(*world, action);
            EXPECT_EQ(full.log, indexed.log) << "after action " << action.kind;
        }
        clocks.Run(1000 * (1 + random.Below(shape.longestTick)));

        // The same moment for both: the first may move the clock while its windows wait.
        const MSecs tickAt = clocks.WallMSecs();
        const double steadyAt = clocks.steadySeconds;
        const int readsBefore = reads;
        full.engine.Timer1Timer();
        counts.fullClockReads += reads - readsBefore;
        const MSecs fullEnd = clocks.WallMSecs();
        clocks.wall.AdvanceMSecs(tickAt - fullEnd);
        clocks.steadySeconds = steadyAt;
        const int readsBetween = reads;
        indexed.engine.Timer1Timer();
        counts.indexedClockReads += reads - readsBetween;
        ++counts.ticks;

        if (full.log != indexed.log || clocks.WallMSecs() != fullEnd ||
            full.window.ClockTexts != indexed.window.ClockTexts) {
            ADD_FAILURE() << "tick " << counts.ticks << " at " << clocks.WallMSecs()
                          << " differs:\n full:    " << ::testing::PrintToString(full.log)
                          << "\n indexed: " << ::testing::PrintToString(indexed.log);
            return counts;
        }
        for (const std::string& entry : full.log)
            counts.firings += entry.starts_with("fired ") ? 1 : 0;
        for (World* world : {&full, &indexed}) {
            world->log.clear();
            world->window.ClockTexts.clear();
        }

        if (static_cast<int>(Today()) != lastDay) {
            lastDay = static_cast<int>(Today());
            EXPECT_EQ(full.Lists(), indexed.Lists()) << "on day " << lastDay;
        }
    }
    EXPECT_EQ(full.Lists(), indexed.Lists());
    return counts;
}

TEST(DueIndexDifferential, IndexedTickFiresAsTheFullScanDoes)
{
    const RunShape shapes[] = {
        // A week of one-second ticks.
        {"week", 20240304, 7, 1, 400},
        // A month of a busier user on a busier machine: ticks one to twenty seconds apart.
        {"randomized month", 777, 30, 20, 40},
    };
    for (const RunShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const RunCounts counts = RunSideBySide(shape);
        // The run must exercise what it claims to.
        EXPECT_GT(counts.actions, shape.days * 100);
        EXPECT_GT(counts.firings, shape.days * 50);
        // The indexed ticks did leave lists unvisited.
        EXPECT_LT(counts.indexedClockReads, counts.fullClockReads);
        std::cout << "[ " << shape.name << " ] " << counts.ticks << " ticks, " << counts.actions
                  << " actions, " << counts.firings << " firings, clock read "
                  << counts.fullClockReads << " times by the full scans, "
                  << counts.indexedClockReads << " with the index\n";
    }
}

} // namespace
} // namespace nudgeon
