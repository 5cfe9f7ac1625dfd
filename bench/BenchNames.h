// The names the benchmarks are registered under, shared by their registration and the budgets.
#pragma once

namespace nudgeon::bench::names {

// ResultCollector files results under these strings, and Budgets looks them up by the same
// constants, so a name needs changing only here. Each figure's name is followed by the baseline it
// is judged against.
inline constexpr const char* Load = "load";
inline constexpr const char* ReadBytes = "load_baseline_read_bytes";
inline constexpr const char* Save = "save";
inline constexpr const char* WriteBytes = "save_baseline_write_and_sync";
inline constexpr const char* Scan = "scan";
inline constexpr const char* ScanWalk = "scan_baseline_walk";
inline constexpr const char* Place = "place";
inline constexpr const char* PlaceMove = "place_baseline_move_row";
inline constexpr const char* Paint = "paint";
inline constexpr const char* PaintSmall = "paint_baseline_20_rows";
inline constexpr const char* Start = "start";
inline constexpr const char* StartEmpty = "start_baseline_empty";
inline constexpr const char* Idle = "idle";
inline constexpr const char* ScanCold = "scan_cold";
inline constexpr const char* ScanColdEmpty = "scan_cold_baseline_empty_lists";
inline constexpr const char* Purge = "purge";
inline constexpr const char* PurgeRemoveIf = "purge_baseline_remove_if";
inline constexpr const char* Memory = "memory";
inline constexpr const char* MemoryEmpty = "memory_baseline_empty";
inline constexpr const char* Week = "week";
inline constexpr const char* WeekEmpty = "week_baseline_empty";
// Loads of damaged files at 1 MiB and 20 MiB, each beside a clean file of the same size; the table
// reads both the time and the HeapBytes counter of each.
inline constexpr const char* DamagedLoad1 = "damaged_load_1mib";
inline constexpr const char* CleanLoad1 = "damaged_load_baseline_clean_1mib";
inline constexpr const char* DamagedLoad20 = "damaged_load_20mib";
inline constexpr const char* CleanLoad20 = "damaged_load_baseline_clean_20mib";

// Counters some benchmarks report besides their time.
inline constexpr const char* CpuSeconds = "cpu_seconds";
// Counter names, which Budgets pairs with a benchmark name; three rows of the table read different
// counters of the single Idle benchmark.
inline constexpr const char* BaselineCpuSeconds = "baseline_cpu_seconds";
inline constexpr const char* TickThreadSeconds = "tick_thread_seconds";
inline constexpr const char* EmptyTickThreadSeconds = "empty_tick_thread_seconds";
inline constexpr const char* EmptyCpuSeconds = "empty_cpu_seconds";
inline constexpr const char* WakeUpsPerSecond = "wakeups_per_second";
inline constexpr const char* BaselineWakeUpsPerSecond = "baseline_wakeups_per_second";
// Read from both Memory and MemoryEmpty, for the figure and the baseline of one row.
inline constexpr const char* ResidentBytes = "resident_bytes";
inline constexpr const char* HeapBytes = "heap_bytes";

} // namespace nudgeon::bench::names
