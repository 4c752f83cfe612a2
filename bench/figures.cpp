/*
 * Keeps one figure for each benchmark name while the console reporter prints as usual, then prints
 * the start-up and batch memory figures with their goals. PrintFigures is to be called after the
 * benchmarks have run, and it passes over those that did not run or failed. The names and counters
 * it asks for must match those the benchmarks report under, since a missing counter makes at()
 * throw.
 */
#include "figures.h"

#include <cstdio>
#include <string_view>


namespace kestrum::bench {

namespace {

constexpr double kStartupGoal = 2.0;
constexpr double kFlatSpreadMiB = 1.0;  // what "independent of the input's length" allows

// Seconds, and a unit not listed, pass through unchanged.
double ToSeconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return value * 1e-9;
    case benchmark::kMicrosecond: return value * 1e-6;
    case benchmark::kMillisecond: return value * 1e-3;
    case benchmark::kSecond: break;
  }
  return value;
}

const char *Verdict(double ratio, double goal) { return ratio <= goal ? "met" : "MISSED"; }

}  // namespace

void FiguresReporter::ReportRuns(const std::vector<Run> &runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run &run : runs) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // With repetitions the library also reports aggregates such as the mean and the deviation; of
    // these, just the median is wanted.
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    Figure &figure = figures_[run.run_name.function_name];
    // A median already stored is not overwritten by a single run. Without repetitions there is no
    // median, and the last run reported stands.
    if (figure.median && !median) continue;
    figure.median = median;
    figure.failed = run.error_occurred;
    figure.seconds = ToSeconds(run.GetAdjustedRealTime(), run.time_unit);
    for (const auto &[name, counter] : run.counters) figure.counters[name] = counter.value;
  }
}

const FiguresReporter::Figure *FiguresReporter::Find(const std::string &name) const {
  const auto found = figures_.find(name);
  // A failed benchmark looks like an absent one, so callers test for null alone.
  return found == figures_.end() || found->second.failed ? nullptr : &found->second;
}

void FiguresReporter::PrintFigures() const {
  std::printf("\nFigures of the benchmarks above\n");
  if (const Figure *startup = Find("BM_Startup")) {
    const double ratio = startup->counters.at("ratio");
    std::printf("Start-up: kestrum-physics ohms_v 2 50 %.0f us, /bin/true %.0f us, ratio %.2fx  (goal <= %.1fx: %s)\n",
                startup->counters.at("tool_median_us"), startup->counters.at("true_median_us"), ratio, kStartupGoal,
                Verdict(ratio, kStartupGoal));
  }

  for (const char *jobs : {"j1", "j8"}) {
    // The first figure found sets both bounds; taking the minimum from 0 would leave `lowest` at 0
    // and overstate the spread.
    double lowest = 0, highest = 0;
    bool any = false;
    std::string shown;
    for (const char *input : {"short_line", "1M_lines", "10M_lines", "10MB_line"}) {
      const Figure *memory = Find(std::string("BM_BatchMemory/") + input + "/" + jobs);
      if (memory == nullptr) continue;
      // The counter is in bytes: 3145728 shows as 3.00 MiB.
      const double mib = memory->counters.at("peak_rss") / (1024.0 * 1024.0);
      char part[64];
      std::snprintf(part, sizeof part, "%s%s %.2f MiB", any ? ", " : "", input, mib);
      shown += part;
      lowest = any ? std::min(lowest, mib) : mib;
      highest = any ? std::max(highest, mib) : mib;
      any = true;
    }
    // One thread keeps the same whatever the input; eight keep a fixed number
    // of chunks each, which an input of a few lines never fills.
    if (any && std::string_view(jobs) == "j1")
      std::printf("Batch peak RSS, -j 1: %s; spread %.2f MiB  (goal: flat, within %.1f MiB: %s)\n", shown.c_str(),
                  highest - lowest, kFlatSpreadMiB, highest - lowest <= kFlatSpreadMiB ? "met" : "MISSED");
    else if (any)
      std::printf("Batch peak RSS, -j 8: %s; at most %.2f MiB\n", shown.c_str(), highest);
  }
}

}  // namespace kestrum::bench
