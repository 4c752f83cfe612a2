// The figures that matter, gathered while the benchmarks report and printed at
// the end against their goals: call/floor, batch/in-process, start-up/true,
// and the batch's peak memory for inputs of different lengths.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace kestrum::bench {

class FiguresReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override;
  void PrintFigures() const;

 private:
  struct Figure {
    double seconds = 0;  // real time of one iteration
    std::map<std::string, double> counters;
    bool median = false;
    bool failed = false;
  };
  const Figure *Find(const std::string &name) const;
  void PrintCallRatio(const std::string &label, const std::string &call, const std::string &floor) const;

  std::map<std::string, Figure> figures_;
};

}  // namespace kestrum::bench
