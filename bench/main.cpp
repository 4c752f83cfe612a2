// kestrum-bench: the library call per command beside its yardstick and its
// floor estimate, the tool's memory and start-up, then the paired figures the
// goals are set for (paired.h), in one run.
#include <benchmark/benchmark.h>

#include "call_benchmarks.h"
#include "figures.h"
#include "paired.h"
#include "tool_benchmarks.h"

int main(int argc, char **argv) {
  const kestrum::bench::PairedOptions paired = kestrum::bench::TakePairedOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kestrum::bench::RegisterCallBenchmarks();
  kestrum::bench::RegisterToolBenchmarks();
  kestrum::bench::FiguresReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFigures();
  kestrum::bench::RunPairedFigures(paired);
  benchmark::Shutdown();
  return 0;
}
