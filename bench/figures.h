// The figures of the benchmarks that need no pairing, gathered while they
// report and printed at the end against their goals: start-up against
// /bin/true, and the batch's peak memory for inputs of different lengths, on
// one thread and on eight. The paired figures are paired.h's.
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

  std::map<std::string, Figure> figures_;
};

}  // namespace kestrum::bench
