// Benchmarks of the data file, the scan for due reminders, the placing of a new row and a
// simulated week of ticks, each beside the baseline it is judged against.
#include "CoreBench.h"

#include "BenchData.h"
#include "BenchFakes.h"
#include "BenchNames.h"
#include "lists/ReminderGridRows.h"
#include "lists/ReminderListOrder.h"
#include "schedule/ReminderCommands.h"
#include "schedule/TickEngine.h"
#include "store/DataFile.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace nudgeon::bench {
namespace {

constexpr int ListSize = 100000;
constexpr int WeekListSize = 1000;
constexpr int Repetitions = 7;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The 100,000 reminders in a data file, made once for every benchmark of the run.
struct StoredLists {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "Nudgeon.dat";
    std::filesystem::path saveFile = folder.Path() / "Saved.dat";
    std::filesystem::path rawFile = folder.Path() / "Raw.dat";
    BenchLists lists = MakeReminderLists(ListSize, Now());
    std::string bytes;

    StoredLists()
    {
        WriteDataFile(file, lists);
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

StoredLists& Stored()
{
    static StoredLists stored;
    return stored;
}

void Load(benchmark::State& state)
{
    const StoredLists& stored = Stored();
    ReminderList oneTime;
    ReminderList repeating;
    TDateTime lastDate = 0;
    for (auto _ : state) {
        // The load starts as at start-up: no lists to release, and no memory the process has
        // touched before (the baseline reads into fresh memory too).
        oneTime.clear();
        repeating.clear();
        ::malloc_trim(0);
        const auto start = Clock::now();
        LoadFromDisk(stored.file, oneTime, repeating, lastDate);
        state.SetIterationTime(SecondsSince(start));
    }
    if (oneTime.size() + repeating.size() != ListSize)
        state.SkipWithError("the data file did not load whole");
}

void ReadBytes(benchmark::State& state)
{
    const StoredLists& stored = Stored();
    const std::size_t size = stored.bytes.size();
    for (auto _ : state) {
        const auto start = Clock::now();
        const int fd = ::open(stored.file.c_str(), O_RDONLY | O_CLOEXEC);
        // Memory new to the process, as a program reading its file at start-up has.
        void* memory =
            ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        const ssize_t read = ::read(fd, memory, size);
        ::close(fd);
        benchmark::DoNotOptimize(memory);
        state.SetIterationTime(SecondsSince(start));
        ::munmap(memory, size);
        if (read != static_cast<ssize_t>(size))
            state.SkipWithError("short read");
    }
}

void Save(benchmark::State& state)
{
    const StoredLists& stored = Stored();
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveToDisk(stored.saveFile, stored.lists.oneTime, stored.lists.repeating);
        state.SetIterationTime(SecondsSince(start));
    }
}

void WriteBytes(benchmark::State& state)
{
    const StoredLists& stored = Stored();
    for (auto _ : state) {
        const auto start = Clock::now();
        const int fd =
            ::open(stored.rawFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const ssize_t written = ::write(fd, stored.bytes.data(), stored.bytes.size());
        ::fsync(fd);
        ::close(fd);
        state.SetIterationTime(SecondsSince(start));
        if (written != static_cast<ssize_t>(stored.bytes.size()))
            state.SkipWithError("short write");
    }
}

// The lists as the program holds them after loading the data file now, with the tick engine
// over them.
struct ScanHarness {
    CountingNotifier notification;
    CountingSound sound;
    MemoryStorage storage;
    QuietTickWindow window;
    ReminderGridRows alarmGrid;
    ReminderGridRows repeatingAlarmGrid;
    TickEngine engine{{alarmGrid, repeatingAlarmGrid, notification, sound, storage, window}};

    ScanHarness()
    {
        ReminderList oneTime;
        ReminderList repeating;
        TDateTime lastDate = 0;
        LoadFromDisk(Stored().file, oneTime, repeating, lastDate);
        alarmGrid.AssignReminders(std::move(oneTime));
        repeatingAlarmGrid.AssignReminders(std::move(repeating));
    }

    long Pending() const
    {
        long pending = 0;
        for (const ReminderGridRows* grid : {&alarmGrid, &repeatingAlarmGrid}) {
            for (const auto& reminder : grid->Reminders())
                pending += reminder->Status == rsPending ? 1 : 0;
        }
        return pending;
    }
};

ScanHarness& Scanned()
{
    static ScanHarness harness;
    return harness;
}

void Scan(benchmark::State& state)
{
    ScanHarness& harness = Scanned();
    for (auto _ : state) {
        harness.engine.CheckNormalAlarms();
        harness.engine.CheckRepeatAlarms();
    }
    state.counters["pending"] = static_cast<double>(harness.Pending());
    if (harness.notification.Shown + harness.sound.Started > 0)
        state.SkipWithError("a reminder came due during the scan");
}

// Visits every reminder of both lists once, reading its status: the least a scan can cost.
void ScanWalk(benchmark::State& state)
{
    ScanHarness& harness = Scanned();
    for (auto _ : state) {
        long pending = 0;
        for (const ReminderGridRows* grid : {&harness.alarmGrid, &harness.repeatingAlarmGrid}) {
            for (int row = 1; row < grid->RowCount(); ++row)
                pending += grid->Reminder(row)->Status == rsPending ? 1 : 0;
        }
        benchmark::DoNotOptimize(pending);
    }
}

// Pushes the lists out of the processor's caches, as an hour of other programs would: a scan
// every fifth second finds them cold on a busy machine.
void EvictCaches()
{
    static std::vector<char> other(64 << 20);
    for (std::size_t i = 0; i < other.size(); i += 64)
        other[i] = static_cast<char>(other[i] + 1);
    benchmark::DoNotOptimize(other.data());
}

// The program's tick over lists as a load leaves them, none due: five ticks, the fifth of
// which scans, timed from cold caches.
struct TickHarness {
    CountingNotifier notification;
    CountingSound sound;
    MemoryStorage storage;
    QuietTickWindow window;
    ReminderGridRows alarmGrid;
    ReminderGridRows repeatingAlarmGrid;
    TickEngine engine{{alarmGrid, repeatingAlarmGrid, notification, sound, storage, window}};

    explicit TickHarness(const BenchLists& lists)
    {
        storage.OneTimeFile = MemoryStorage::Copy(lists.oneTime);
        storage.RepeatingFile = MemoryStorage::Copy(lists.repeating);
        engine.Reload();
    }
};

void TickCold(benchmark::State& state, const BenchLists& lists)
{
    TickHarness harness(lists);
    for (auto _ : state) {
        EvictCaches();
        const auto start = Clock::now();
        for (int tick = 0; tick < TickEngine::TicksPerScan; ++tick)
            harness.engine.Timer1Timer();
        state.SetIterationTime(SecondsSince(start));
    }
    if (harness.notification.Shown + harness.sound.Started > 0)
        state.SkipWithError("a reminder came due during the ticks");
}

void ScanCold(benchmark::State& state)
{
    TickCold(state, Stored().lists);
}

void ScanColdEmpty(benchmark::State& state)
{
    static const BenchLists none = MakeReminderLists(0, Now());
    TickCold(state, none);
}

// A one-time list of 100,000 of which 30,000 are Done, made afresh for each purge.
ReminderList PurgeList()
{
    static const ReminderList made = [] {
        ReminderList list = MakeOneTimeList(ListSize, Now());
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->Status = i % 10 < 3 ? rsDone : rsPending;
        return list;
    }();
    return MemoryStorage::Copy(made);
}

void Purge(benchmark::State& state)
{
    for (auto _ : state) {
        ReminderGridRows oneTime;
        ReminderGridRows repeating;
        oneTime.AssignReminders(PurgeList());
        oneTime.SetRow(1);
        ReminderCommands commands(oneTime, repeating, [] {});
        const auto start = Clock::now();
        const int purged = commands.Purge(rsDone);
        state.SetIterationTime(SecondsSince(start));
        if (purged != ListSize * 3 / 10)
            state.SkipWithError("the purge removed the wrong number");
    }
}

// One remove_if pass over the same list, releasing the same reminders: the least a purge can
// cost.
void PurgeRemoveIf(benchmark::State& state)
{
    for (auto _ : state) {
        ReminderList list = PurgeList();
        const auto start = Clock::now();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const auto& reminder) { return reminder->Status == rsDone; }),
                   list.end());
        state.SetIterationTime(SecondsSince(start));
        benchmark::DoNotOptimize(list.data());
    }
}

// A one-time list of 100,000 in time order, and the reminder a user adds to it: due five
// minutes from now, as the editor proposes.
struct PlaceHarness {
    ReminderGridRows grid;
    TDateTime newTime = Now() + 5.0 / MinutesPerDay;

    PlaceHarness()
    {
        grid.AssignReminders(MakeOneTimeList(ListSize, Now()));
        grid.SetRow(1);
    }

    int AddNewRow()
    {
        const int row = grid.AddRow();
        grid.SetReminder(row, TReminder::CreateOneTime(rkOneTime, newTime, "Call the garage", "",
                                                       etShowAndPlay));
        return row;
    }
};

PlaceHarness& Placing()
{
    static PlaceHarness harness;
    return harness;
}

void Place(benchmark::State& state)
{
    PlaceHarness& harness = Placing();
    for (auto _ : state) {
        const int row = harness.AddNewRow();
        const auto start = Clock::now();
        const int target = MoveGridRowToCorrectDateTimeSlot(harness.grid, row, true);
        state.SetIterationTime(SecondsSince(start));
        harness.grid.DeleteRow(target);
    }
}

// Moving the row to the same place without looking for it: the least a placing can cost.
void PlaceMove(benchmark::State& state)
{
    PlaceHarness& harness = Placing();
    const int row = harness.AddNewRow();
    const int target = MoveGridRowToCorrectDateTimeSlot(harness.grid, row, true);
    harness.grid.DeleteRow(target);
    for (auto _ : state) {
        const int added = harness.AddNewRow();
        const auto start = Clock::now();
        harness.grid.MoveRow(added, target);
        harness.grid.SetRow(target);
        state.SetIterationTime(SecondsSince(start));
        harness.grid.DeleteRow(target);
    }
}

// Monday 2024-03-04, half a second after midnight, so that no tick falls on a whole second.
TDateTime WeekStart()
{
    return EncodeDate(2024, 3, 4) + 500.0 / MSecsPerDay;
}

// Seven days of the one-second timer over `count` reminders; every tenth notification is
// snoozed, the others answered Ok.
void RunWeek(benchmark::State& state, int count)
{
    const BenchLists lists = MakeReminderLists(count, WeekStart());
    long shown = 0;
    for (auto _ : state) {
        test::FakeClock clock(WeekStart());
        CountingNotifier notification;
        notification.SnoozeEvery = 10;
        CountingSound sound;
        MemoryStorage storage;
        storage.OneTimeFile = MemoryStorage::Copy(lists.oneTime);
        storage.RepeatingFile = MemoryStorage::Copy(lists.repeating);
        QuietTickWindow window;
        ReminderGridRows alarmGrid;
        ReminderGridRows repeatingAlarmGrid;
        TickEngine engine({alarmGrid, repeatingAlarmGrid, notification, sound, storage, window});
        engine.Reload();
        const auto start = Clock::now();
        for (int tick = 0; tick < 7 * SecondsPerDay; ++tick) {
            clock.AdvanceSeconds(1);
            engine.Timer1Timer();
        }
        state.SetIterationTime(SecondsSince(start));
        shown = notification.Shown;
    }
    state.counters["notifications"] = static_cast<double>(shown);
}

void Week(benchmark::State& state)
{
    RunWeek(state, WeekListSize);
}

void WeekEmpty(benchmark::State& state)
{
    RunWeek(state, 0);
}

// A data file of about `size` bytes: clean, of reminders with long texts, or damaged, one
// reminder and then junk inside its list.
struct SizedFile {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "Nudgeon.dat";

    SizedFile(std::size_t size, bool damaged)
    {
        constexpr std::size_t TextSize = 1000;
        ReminderList oneTime;
        const std::size_t count = damaged ? 1 : size / (TextSize + 60);
        for (std::size_t i = 0; i < count; ++i)
            oneTime.push_back(TReminder::CreateOneTime(rkOneTime, Now() + 1,
                                                       std::string(TextSize, 'a'), "", etShowOnly));
        SaveToDisk(file, oneTime, {});
        if (!damaged)
            return;
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // Before the one-time list's end mark: bytes that are no tag at all.
        bytes.insert(bytes.size() - 3, std::string(size, '\xFF'));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Loads the file as at start-up, a damaged one copied aside anew each time; reports the heap
// the lists hold afterwards.
void LoadSized(benchmark::State& state, std::size_t size, bool damaged)
{
    static std::map<std::pair<std::size_t, bool>, std::unique_ptr<SizedFile>> files;
    auto& made = files[{size, damaged}];
    if (!made)
        made = std::make_unique<SizedFile>(size, damaged);
    const std::filesystem::path copy = made->file.string() + ".damaged";
    double heap = 0;
    for (auto _ : state) {
        std::filesystem::remove(copy);
        ReminderList oneTime;
        ReminderList repeating;
        TDateTime lastDate = 0;
        ::malloc_trim(0);
        const std::size_t before = ::mallinfo2().uordblks;
        const auto start = Clock::now();
        const DataFileLoad load = LoadDataFile(made->file, oneTime, repeating, lastDate);
        state.SetIterationTime(SecondsSince(start));
        heap = static_cast<double>(::mallinfo2().uordblks - before);
        if ((load.result == DataFileLoad::Result::Damaged) != damaged ||
            (damaged && load.copy.empty()))
            state.SkipWithError("the file did not load as expected");
    }
    state.counters[names::HeapBytes] = heap;
}

void DamagedLoad1(benchmark::State& state)
{
    LoadSized(state, 1 << 20, true);
}

void CleanLoad1(benchmark::State& state)
{
    LoadSized(state, 1 << 20, false);
}

void DamagedLoad20(benchmark::State& state)
{
    LoadSized(state, 20 << 20, true);
}

void CleanLoad20(benchmark::State& state)
{
    LoadSized(state, 20 << 20, false);
}

void Register(const char* name, void (*function)(benchmark::State&), benchmark::TimeUnit unit)
{
    benchmark::RegisterBenchmark(name, function)
        ->UseManualTime()
        ->Unit(unit)
        ->Repetitions(Repetitions);
}

} // namespace

void RegisterCoreBenchmarks()
{
    Register(names::Load, Load, benchmark::kMillisecond);
    Register(names::DamagedLoad1, DamagedLoad1, benchmark::kMillisecond);
    Register(names::CleanLoad1, CleanLoad1, benchmark::kMillisecond);
    Register(names::DamagedLoad20, DamagedLoad20, benchmark::kMillisecond);
    Register(names::CleanLoad20, CleanLoad20, benchmark::kMillisecond);
    Register(names::ReadBytes, ReadBytes, benchmark::kMillisecond);
    Register(names::Save, Save, benchmark::kMillisecond);
    Register(names::WriteBytes, WriteBytes, benchmark::kMillisecond);
    benchmark::RegisterBenchmark(names::Scan, Scan)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark(names::ScanWalk, ScanWalk)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(Repetitions);
    // Each iteration prepares untimed work far longer than what it times (pushing the caches
    // out, making the list): a fixed count keeps the run short.
    for (auto* cold : {benchmark::RegisterBenchmark(names::ScanCold, ScanCold),
                       benchmark::RegisterBenchmark(names::ScanColdEmpty, ScanColdEmpty)})
        cold->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(100)
            ->Repetitions(Repetitions);
    for (auto* purge : {benchmark::RegisterBenchmark(names::Purge, Purge),
                        benchmark::RegisterBenchmark(names::PurgeRemoveIf, PurgeRemoveIf)})
        purge->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->Repetitions(Repetitions);
    Register(names::Place, Place, benchmark::kMicrosecond);
    Register(names::PlaceMove, PlaceMove, benchmark::kMicrosecond);
    // A week takes seconds: three runs of one week each.
    for (auto* week : {benchmark::RegisterBenchmark(names::Week, Week),
                       benchmark::RegisterBenchmark(names::WeekEmpty, WeekEmpty)})
        week->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
}

} // namespace nudgeon::bench
