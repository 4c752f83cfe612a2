// kestrum-bench: the library call against its floor, and the tool's batch,
// memory and start-up figures, in one run.
#include <benchmark/benchmark.h>

#include "call_benchmarks.h"
#include "figures.h"
#include "tool_benchmarks.h"

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kestrum::bench::RegisterCallBenchmarks();
  kestrum::bench::RegisterToolBenchmarks();
  kestrum::bench::FiguresReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFigures();
  benchmark::Shutdown();
  return 0;
}
