#include "tool_benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "KestrumCalculatorPhysics.h"
#include "child_process.h"
#include "corpus.h"

namespace kestrum::bench {

namespace {

const std::string kTool = KESTRUM_TOOL_PATH;
const std::string kWorkDir = KESTRUM_BENCH_WORK_DIR;

// Answers 0 (all results) or 1 (some usage or unknown answers) are the tool's
// normal exits for these inputs; anything else means the run measured nothing.
bool NormalExit(const ChildRun &run) { return run.spawned && run.exited && run.exit_code <= 1; }

const std::string &MillionLines() {
  static const std::string lines = RealisticLines(1'000'000, 24);
  return lines;
}

// Peak memory for an input of a given shape, fed through a pipe so that no
// large file is needed. Only the memory is a figure: the time includes GNU time.
void BatchMemory(benchmark::State &state, const std::vector<std::string> &arguments,
                 const std::function<void(int)> &feed) {
  if (!CanMeasureMemory()) {
    state.SkipWithError("peak memory needs GNU time at /usr/bin/time");
    return;
  }
  for (auto _ : state) {
    const ChildRun run = RunChildMeasuringMemory(arguments, {{}, feed}, "/dev/null", kWorkDir + "/peak-rss.txt");
    if (!NormalExit(run)) {
      state.SkipWithError("the tool did not run to its end");
      break;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peak_rss"] = benchmark::Counter(double(run.peak_rss_kib) * 1024, benchmark::Counter::kDefaults,
                                                    benchmark::Counter::kIs1024);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The tool answering one command against /bin/true, interleaved (and in
// alternating order) so that both see the same state of the machine.
void Startup(benchmark::State &state) {
  std::vector<double> tool, baseline;
  const std::vector<std::string> one_shot = {kTool, "ohms_v", "2", "50"};
  const std::vector<std::string> true_command = {"/bin/true"};
  for (auto _ : state) {
    const bool tool_first = tool.size() % 2 == 0;
    const ChildRun first = RunChild(tool_first ? one_shot : true_command, {"/dev/null", {}}, "/dev/null");
    const ChildRun second = RunChild(tool_first ? true_command : one_shot, {"/dev/null", {}}, "/dev/null");
    const ChildRun &tool_run = tool_first ? first : second;
    const ChildRun &true_run = tool_first ? second : first;
    if (!tool_run.spawned || !tool_run.exited || tool_run.exit_code != 0 || !true_run.spawned) {
      state.SkipWithError("kestrum-physics ohms_v 2 50 did not answer a result");
      break;
    }
    tool.push_back(tool_run.seconds);
    baseline.push_back(true_run.seconds);
    state.SetIterationTime(tool_run.seconds);
  }
  state.counters["tool_median_us"] = Median(tool) * 1e6;
  state.counters["true_median_us"] = Median(baseline) * 1e6;
  state.counters["ratio"] = Median(baseline) > 0 ? Median(tool) / Median(baseline) : 0;
}

void RegisterMemory(const std::string &input, std::function<void(int)> feed) {
  for (const char *jobs : {"1", "8"}) {
    const std::vector<std::string> arguments = {kTool, "-j", jobs};
    benchmark::RegisterBenchmark(("BM_BatchMemory/" + input + "/j" + jobs).c_str(),
                                 [arguments, feed](benchmark::State &state) { BatchMemory(state, arguments, feed); })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

void RegisterToolBenchmarks() {
  RegisterMemory("short_line", [](int fd) { WriteAll(fd, "ohms_v 2 50\n", 12); });
  RegisterMemory("1M_lines", [](int fd) { WriteAll(fd, MillionLines().data(), MillionLines().size()); });
  RegisterMemory("10M_lines", [](int fd) {
    for (int i = 0; i < 10 && WriteAll(fd, MillionLines().data(), MillionLines().size()); ++i) {
    }
  });
  RegisterMemory("10MB_line", [](int fd) {
    const std::string line = "velocity " + std::string(10 << 20, '1') + " 5\n";
    WriteAll(fd, line.data(), line.size());
  });

  benchmark::RegisterBenchmark("BM_Startup", Startup)
      ->Iterations(500)
      ->Repetitions(1)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace kestrum::bench
