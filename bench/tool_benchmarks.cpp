#include "tool_benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "KestrumCalculatorPhysics.h"
#include "child_process.h"
#include "text/utf8.h"
#include "corpus.h"

namespace kestrum::bench {

namespace {

const std::string kTool = KESTRUM_TOOL_PATH;
const std::string kWorkDir = KESTRUM_BENCH_WORK_DIR;

// The mixed corpus without its empty command: the tool skips blank lines, and
// both sides must make the same calls.
struct BatchCorpus {
  std::vector<std::string_view> texts;
  std::vector<std::u16string> wide;
  std::vector<const char16_t *> pointers;
  std::string input;            // kBatchLines lines, the corpus repeated
  std::string expected_output;  // the in-process answers in UTF-8, one per line
  std::string input_path = kWorkDir + "/batch-input.txt";
  std::string output_path = kWorkDir + "/batch-output.txt";
};

std::string ToUtf8(std::u16string_view text) {
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(Utf16ToUtf8(text, utf8.data()));
  return utf8;
}

const BatchCorpus &Batch() {
  static const BatchCorpus batch = [] {
    BatchCorpus made;
    std::vector<std::string> answers;
    for (const CorpusCommand &command : MixedCorpus()) {
      if (command.text.empty()) continue;
      made.texts.push_back(command.text);
      made.wide.push_back(Widen(command.text));
    }
    for (const std::u16string &text : made.wide) {
      made.pointers.push_back(text.c_str());
      answers.push_back(ToUtf8(CalcPhysics(text.c_str())) + '\n');
    }
    for (long line = 0; line < kBatchLines; ++line) {
      const std::size_t i = std::size_t(line) % made.texts.size();
      made.input.append(made.texts[i]).append("\n");
      made.expected_output += answers[i];
    }
    std::ofstream(made.input_path, std::ios::binary) << made.input;
    return made;
  }();
  return batch;
}

std::string ReadFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Answers 0 (all results) or 1 (some usage or unknown answers) are the tool's
// normal exits for this corpus; anything else means the run measured nothing.
bool NormalExit(const ChildRun &run) { return run.spawned && run.exited && run.exit_code <= 1; }

void InProcess(benchmark::State &state) {
  const BatchCorpus &batch = Batch();
  for (auto _ : state) {
    std::size_t next = 0;
    for (long line = 0; line < kBatchLines; ++line) {
      benchmark::DoNotOptimize(CalcPhysics(batch.pointers[next]));
      if (++next == batch.pointers.size()) next = 0;
    }
  }
  state.counters["per_line"] = benchmark::Counter(double(kBatchLines), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

void BatchRun(benchmark::State &state) {
  const BatchCorpus &batch = Batch();
  for (auto _ : state) {
    // Truncating the last run's 30 MB of output would cost the kernel about
    // 20 ms inside the timed run: the file goes first, untimed.
    std::remove(batch.output_path.c_str());
    const ChildRun run = RunChild({kTool}, {batch.input_path, {}}, batch.output_path);
    if (!NormalExit(run)) {
      state.SkipWithError("the tool did not run to its end");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
  if (!state.error_occurred() && ReadFile(batch.output_path) != batch.expected_output)
    state.SkipWithError("the tool's answers differ from the in-process answers");
  state.counters["per_line"] = benchmark::Counter(double(kBatchLines), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

// Peak memory for an input of a given shape, fed through a pipe so that no
// large file is needed. Only the memory is a figure: the time includes GNU time.
void BatchMemory(benchmark::State &state, const std::function<void(int)> &feed) {
  if (!CanMeasureMemory()) {
    state.SkipWithError("peak memory needs GNU time at /usr/bin/time");
    return;
  }
  for (auto _ : state) {
    const ChildRun run = RunChildMeasuringMemory({kTool}, {{}, feed}, "/dev/null", kWorkDir + "/peak-rss.txt");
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

void RegisterMemory(const char *name, std::function<void(int)> feed) {
  benchmark::RegisterBenchmark(name, [feed](benchmark::State &state) { BatchMemory(state, feed); })
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterToolBenchmarks() {
  benchmark::RegisterBenchmark("BM_InProcess", InProcess)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Batch", BatchRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

  RegisterMemory("BM_BatchMemory/short_line", [](int fd) { WriteAll(fd, "ohms_v 2 50\n", 12); });
  RegisterMemory("BM_BatchMemory/1M_lines",
                 [](int fd) { WriteAll(fd, Batch().input.data(), Batch().input.size()); });
  RegisterMemory("BM_BatchMemory/10M_lines", [](int fd) {
    for (int i = 0; i < 10 && WriteAll(fd, Batch().input.data(), Batch().input.size()); ++i) {
    }
  });
  RegisterMemory("BM_BatchMemory/10MB_line", [](int fd) {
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
