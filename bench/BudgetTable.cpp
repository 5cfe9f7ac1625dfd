/*
 * Holds benchmark results to fixed budgets and prints them as a Markdown table. ResultCollector,
 * acting as the benchmark library's reporter, files each repetition's time and counters by
 * benchmark name. Value takes the least of those values, Judge compares a figure with its baseline
 * and limits, and PrintBudgetTable writes one row per Budgets entry with figure, baseline, ratio,
 * verdict and spread. The collector must receive the run's reports before the table is printed; a
 * benchmark with no results gives a row of dashes, judged not run.
 */
#include "BudgetTable.h"

#include "BenchNames.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace nudgeon::bench {
namespace {

// Decimal megabytes: 61,300,000 bytes print as "61.3 MB", and 40 * MB in a budget is 40,000,000
// bytes.
constexpr double MB = 1e6;

// A number by a printf format, and its unit.
std::string WithUnit(const char* format, double value, const char* unit)
{
    char text[64];
    // snprintf cuts the text to 63 characters plus its terminator.
    std::snprintf(text, sizeof text, format, value, unit);
    return text;
}

// Three significant digits.
std::string Significant(double value, const char* unit)
{
    // Gives three digits below 1000: 812.4 prints as "812", 61.27 as "61.3" and 1.254 as "1.25".
    // Values of 1000 and above print every whole digit.
    if (value >= 100)
        return WithUnit("%.0f %s", value, unit);
    if (value >= 10)
        return WithUnit("%.1f %s", value, unit);
    return WithUnit("%.2f %s", value, unit);
}

std::string FormatSeconds(double seconds)
{
    // Zero gets its own text; without this test it would fall through every other test to the
    // nanosecond line.
    if (seconds == 0)
        return "0 s";
    if (seconds >= 1)
        return Significant(seconds, "s");
    // Each unit is used from 1 of itself upward: 0.000812 s is below 1 ms and prints as "812 µs".
    if (seconds >= 1e-3)
        return Significant(seconds * 1e3, "ms");
    if (seconds >= 1e-6)
        return Significant(seconds * 1e6, "µs");
    return Significant(seconds * 1e9, "ns");
}

// The ratio leaves out the offset that Judge adds. A cold scan of 160 µs against 100 µs shows
// 1.60, above the budgeted 1.5, yet passes, since 1.5 × 100 + 20 = 170 µs. A baseline of zero or
// less gives "-" instead of a division.
std::string RatioText(const std::optional<double>& figure, const std::optional<double>& baseline)
{
    if (!figure || !baseline || *baseline <= 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *figure / *baseline);
    return text;
}

std::string Cell(const std::optional<double>& value, Unit unit)
{
    return value ? FormatValue(*value, unit) : "-";
}

// The least, the median and the greatest of the repetitions: how noisy the machine was.
std::string SpreadCell(std::vector<double> values, Unit unit)
{
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    return FormatValue(values.front(), unit) + " / " +
           FormatValue(values[values.size() / 2], unit) + " / " + FormatValue(values.back(), unit);
}

std::string VerdictText(Verdict verdict, const std::string& error)
{
    // An error outranks any verdict.
    if (!error.empty())
        return "error: " + error;
    switch (verdict) {
    case Verdict::Pass:
        return "pass";
    case Verdict::Fail:
        return "FAIL";
    case Verdict::NotRun:
        break;
    }
    // Reached for NotRun and for any value outside the enum.
    return "not run";
}

} // namespace

const std::vector<Budget>& Budgets()
{
    using namespace names;
    // Built on the first call and kept. Each row gives what, workload, figure and baseline
    // measures (an empty counter means time per iteration), unit, maxRatio, offset, maxFigure and
    // text. A row without maxRatio is judged on maxFigure alone, with its baseline only shown; the
    // start row has both limits.
    static const std::vector<Budget> budgets{
        {"load",
         "LoadFromDisk of 100,000 reminders (50,000 one-time, 50,000 repeating)",
         {Load, ""},
         {ReadBytes, ""},
         Unit::Seconds,
         5.0,
         0,
         std::nullopt,
         "≤ 5 × reading the file's bytes in one call"},
        {"save",
         "SaveToDisk of the same lists, crash-safe",
         {Save, ""},
         {WriteBytes, ""},
         Unit::Seconds,
         5.0,
         0,
         std::nullopt,
         "≤ 5 × writing as many bytes in one call + fsync"},
        {"scan",
         "CheckNormalAlarms + CheckRepeatAlarms over the same 100,000, none due",
         {Scan, ""},
         {ScanWalk, ""},
         Unit::Seconds,
         std::nullopt,
         0,
         2e-3,
         "≤ 2 ms (20 ns per reminder)"},
        {"scan cold",
         "five ticks, the fifth scanning, over the same 100,000 from cold caches, none due "
         "(baseline: the same with empty lists)",
         {ScanCold, ""},
         {ScanColdEmpty, ""},
         Unit::Seconds,
         1.5,
         20e-6,
         std::nullopt,
         "≤ 1.5 × empty lists + 20 µs"},
        {"purge",
         "Purge of the 30,000 Done among 100,000 one-time reminders (baseline: one remove_if "
         "pass)",
         {Purge, ""},
         {PurgeRemoveIf, ""},
         Unit::Seconds,
         2.0,
         0,
         std::nullopt,
         "≤ 2 × one remove_if pass"},
        {"place",
         "MoveGridRowToCorrectDateTimeSlot of a new reminder into 100,000 sorted",
         {Place, ""},
         {PlaceMove, ""},
         Unit::Seconds,
         std::nullopt,
         0,
         20e-6,
         "≤ 20 µs"},
        {"paint",
         "full repaint of the one-time grid with 100,000 rows, first window size",
         {Paint, ""},
         {PaintSmall, ""},
         Unit::Seconds,
         1.2,
         0,
         std::nullopt,
         "≤ 1.2 × the same with 20 rows"},
        {"start",
         "process start to first paint, 10,000 reminders",
         {Start, ""},
         {StartEmpty, ""},
         Unit::Seconds,
         1.3,
         0,
         0.4,
         "≤ 1.3 × empty data file, < 400 ms"},
        {"idle",
         "60 s shown, tray animation off: CPU time of the tick's thread with 100,000 reminders "
         "(baseline: with none, in the same minute)",
         {Idle, TickThreadSeconds},
         {Idle, EmptyTickThreadSeconds},
         Unit::Seconds,
         1.2,
         0,
         std::nullopt,
         "≤ 1.2 × with no reminders"},
        {"idle CPU",
         "the same 60 s: CPU time of the whole program (baseline: a bare Qt window)",
         {Idle, CpuSeconds},
         {Idle, BaselineCpuSeconds},
         Unit::Seconds,
         std::nullopt,
         0,
         0.3,
         "≤ 0.3 s"},
        {"idle wake-ups",
         "the same 60 s: thread wake-ups per second (baseline: bare Qt window)",
         {Idle, WakeUpsPerSecond},
         {Idle, BaselineWakeUpsPerSecond},
         Unit::PerSecond,
         std::nullopt,
         0,
         1.5,
         "≤ 1.5 /s: no timer faster than the 1 s tick"},
        {"memory",
         "resident memory after first paint, 100,000 reminders",
         {Memory, ResidentBytes},
         {MemoryEmpty, ResidentBytes},
         Unit::Bytes,
         2.0,
         40 * MB,
         std::nullopt,
         "≤ 2 × with 0 reminders + 40 MB"},
        {"damaged load 1 MiB",
         "load of a file with 1 MiB of junk inside a list, copied aside (baseline: clean file of "
         "the same size)",
         {DamagedLoad1, ""},
         {CleanLoad1, ""},
         Unit::Seconds,
         2.0,
         5e-3,
         std::nullopt,
         "≤ 2 × clean + 5 ms"},
        {"damaged memory 1 MiB",
         "heap held by the lists after that load",
         {DamagedLoad1, HeapBytes},
         {CleanLoad1, HeapBytes},
         Unit::Bytes,
         1.0,
         1 * MB,
         std::nullopt,
         "≤ clean + 1 MB"},
        {"damaged load 20 MiB",
         "the same with 20 MiB of junk (baseline: clean file of the same size)",
         {DamagedLoad20, ""},
         {CleanLoad20, ""},
         Unit::Seconds,
         2.0,
         5e-3,
         std::nullopt,
         "≤ 2 × clean + 5 ms"},
        {"damaged memory 20 MiB",
         "heap held by the lists after that load",
         {DamagedLoad20, HeapBytes},
         {CleanLoad20, HeapBytes},
         Unit::Bytes,
         1.0,
         1 * MB,
         std::nullopt,
         "≤ clean + 1 MB"},
        {"week",
         "a week of one-second ticks, 1,000 reminders (fake clock and windows)",
         {Week, ""},
         {WeekEmpty, ""},
         Unit::Seconds,
         std::nullopt,
         0,
         5.0,
         "≤ 5 s"},
    };
    return budgets;
}

bool ResultCollector::ReportContext(const Context&)
{
    // Returning true lets the library go on with the run; the context itself is not kept.
    return true;
}

void ResultCollector::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Only iteration runs are filed; the aggregates the library adds over repetitions would
        // otherwise count as extra repetitions.
        if (run.run_type != Run::RT_Iteration)
            continue;
        const std::string& name = run.run_name.function_name;
        Results& results = results_[name];
        // The error is kept, with the last one reported winning, and the run's values are dropped.
        // Values then answers empty for every measure of this benchmark, even where other
        // repetitions succeeded.
        if (run.error_occurred) {
            results.error = run.error_message;
            std::cerr << name << ": " << run.error_message << '\n';
            continue;
        }
        // Adjusted real time is per iteration in the run's unit, and dividing by the multiplier
        // gives seconds: 5.2 in milliseconds is 5.2 / 1000 = 0.0052 s.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        results.seconds.push_back(seconds);
        for (const auto& [counter, value] : run.counters)
            results.counters[counter].push_back(value.value);
        std::cerr << name << ": " << FormatSeconds(seconds);
        for (const auto& [counter, value] : run.counters)
            std::cerr << ", " << counter << " " << value.value;
        std::cerr << '\n';
    }
}

// Empty when the benchmark never reported, stopped with an error, or never set the counter.
std::vector<double> ResultCollector::Values(const Measure& measure) const
{
    const auto found = results_.find(measure.benchmark);
    if (found == results_.end() || !found->second.error.empty())
        return {};
    if (measure.counter.empty())
        return found->second.seconds;
    const auto counter = found->second.counters.find(measure.counter);
    if (counter == found->second.counters.end())
        return {};
    return counter->second;
}

std::optional<double> ResultCollector::Value(const Measure& measure) const
{
    const std::vector<double> values = Values(measure);
    if (values.empty())
        return std::nullopt;
    // The least over the repetitions: 4.1, 3.9 and 4.3 ms give 3.9 ms.
    return *std::min_element(values.begin(), values.end());
}

std::string ResultCollector::Error(const std::string& benchmark) const
{
    const auto found = results_.find(benchmark);
    return found == results_.end() ? std::string() : found->second.error;
}

Verdict Judge(const Budget& budget, std::optional<double> figure, std::optional<double> baseline)
{
    // A missing figure is NotRun. A missing baseline counts only when a ratio is budgeted, so rows
    // with only a cap are judged without one.
    if (!figure || (budget.maxRatio && !baseline))
        return Verdict::NotRun;
    // Both limits apply. A start of 0.35 s against 0.30 s for an empty file passes the ratio (1.3
    // × 0.30 = 0.39 s) and the 0.4 s cap.
    if (budget.maxRatio && *figure > *budget.maxRatio * *baseline + budget.offset)
        return Verdict::Fail;
    if (budget.maxFigure && *figure > *budget.maxFigure)
        return Verdict::Fail;
    return Verdict::Pass;
}

std::string FormatValue(double value, Unit unit)
{
    switch (unit) {
    case Unit::Seconds:
        return FormatSeconds(value);
    case Unit::Bytes:
        return Significant(value / MB, "MB");
    case Unit::PerSecond:
        return Significant(value, "/s");
    }
    // Reached only for a value outside the enum.
    return {};
}

TableSummary PrintBudgetTable(std::ostream& out, const std::vector<Budget>& budgets,
                              const ResultCollector& results)
{
    out << "| What | Workload | Figure | Baseline | Ratio | Budget | Result | Figure min / median "
           "/ "
           "max | Baseline min / median / max |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    TableSummary summary;
    for (const Budget& budget : budgets) {
        const auto figure = results.Value(budget.figure);
        const auto baseline = results.Value(budget.baseline);
        // The figure's error is reported first; the baseline's error shows only when the figure's
        // benchmark ran without one.
        std::string error = results.Error(budget.figure.benchmark);
        if (error.empty())
            error = results.Error(budget.baseline.benchmark);
        const Verdict verdict = Judge(budget, figure, baseline);
        // An error counts as a failure whatever the verdict.
        if (!error.empty() || verdict == Verdict::Fail)
            ++summary.failed;
        else if (verdict == Verdict::NotRun)
            ++summary.notRun;
        else
            ++summary.held;
        // Cells are written as they stand, one per header column, nine in all.
        out << "| " << budget.what << " | " << budget.workload << " | " << Cell(figure, budget.unit)
            << " | " << Cell(baseline, budget.unit) << " | " << RatioText(figure, baseline) << " | "
            << budget.text << " | " << VerdictText(verdict, error) << " | "
            << SpreadCell(results.Values(budget.figure), budget.unit) << " | "
            << SpreadCell(results.Values(budget.baseline), budget.unit) << " |\n";
    }
    return summary;
}

} // namespace nudgeon::bench
