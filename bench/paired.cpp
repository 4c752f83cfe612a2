/*
 * Measures contenders in alternating rounds and compares them by the ratio of their times within a
 * round, so that a slow drift of the machine's speed weighs on both sides. A contender is a name
 * and a function that returns seconds, or a negative number for a failure; Alternate collects the
 * times, and RatioOf and SpreadOf reduce them to a median and a range. Library work is timed in
 * this process, and the tool through RunIntoPipe, which also checks its output. TakePairedOptions
 * removes its own arguments, so it has to come before the benchmark library looks for unrecognized
 * ones.
 */
#include "paired.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

#include "KestrumCalculatorPhysics.h"
#include "child_process.h"
#include "corpus.h"
#include "floor_estimate.h"
#include "text/utf8.h"
#include "wide_commands.h"
#include "yardstick.h"

namespace kestrum::bench {

// The result holds a list for each contender, in the order given, with one time per round, so
// equal positions in two lists belong to the same round. One failure discards everything, and
// callers test for an empty result.
std::vector<std::vector<double>> Alternate(const std::vector<Contender> &contenders, int rounds) {
  std::vector<std::vector<double>> seconds(contenders.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      // With three contenders, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0, so none of them
      // keeps the advantage or cost of one place.
      const std::size_t i = (std::size_t(round) + k) % contenders.size();  // each round starts with the next one
      const double taken = contenders[i].seconds();
      if (taken < 0) {
        std::printf("  %s failed: nothing measured\n", contenders[i].name.c_str());
        return {};
      }
      seconds[i].push_back(taken);
    }
  }
  return seconds;
}

// Takes a copy because it sorts. For 1, 2, 3 and 10 the median is 2.5 and the range 1 to 10; no
// values at all give a default Spread.
Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return {n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.front(), values.back()};
}

// Divides round by round and then takes the median, which is not the ratio of the two medians: one
// disturbed round spoils one ratio only.
Spread RatioOf(const std::vector<double> &a, const std::vector<double> &b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return SpreadOf(ratios);
}

// Moves the arguments it does not know to the front of `argv` and lowers `argc` to match; argv[0]
// stays in place.
PairedOptions TakePairedOptions(int &argc, char **argv) {
  PairedOptions options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--figures=")) {
      const std::string_view chosen = argument.substr(10);
      // Each name is searched for in the list, so any separator will do, and a figure not named is
      // switched off: "--figures=call,batch" leaves out the parallel one.
      options.call = chosen.find("call") != std::string_view::npos;
      options.batch = chosen.find("batch") != std::string_view::npos;
      options.parallel = chosen.find("parallel") != std::string_view::npos;
    } else if (argument.starts_with("--rounds=")) {
      // 9 is the length of "--rounds=". atoi gives 0 for text that is not a number, which the
      // maximum turns into one round.
      options.rounds = std::max(1, std::atoi(argv[i] + 9));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return options;
}

namespace {

const std::string kTool = KESTRUM_TOOL_PATH;
const std::string kWorkDir = KESTRUM_BENCH_WORK_DIR;

template <typename Work>
Contender Repeated(std::string name, std::shared_ptr<const Work> work) {
  // Enough passes for a sample of about 20 ms, so the clock's grain is nothing.
  const auto once = [work] {
    const auto start = std::chrono::steady_clock::now();
    // The volatile store uses the result, so the work cannot be optimized away.
    volatile std::size_t sink = work->Run();
    (void)sink;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The first pass warms the caches and its time is dropped; the second sets the count. A pass of
  // 4 ms gives about 5 passes, one longer than 20 ms gives 1, and the lower bound of 1e-9 prevents
  // a division by zero.
  once();
  const int passes = std::max(1, int(0.02 / std::max(once(), 1e-9)));
  // The count is fixed here, so each round does the same number of passes and returns the mean
  // time of one.
  return {std::move(name), [once, passes] {
            double total = 0;
            for (int i = 0; i < passes; ++i) total += once();
            return total / passes;
          }};
}

const char *Verdict(bool met) { return met ? "met" : "MISSED"; }

void PrintSpread(const char *label, Spread s, double scale, const char *after) {
  std::printf("%s %.1f ns (%.1f-%.1f)%s", label, s.median * scale, s.low * scale, s.high * scale, after);
}

// The processors this process may run on.
int UsableProcessors() {
  // The affinity mask, unlike the machine's processor count, respects a restriction set with
  // taskset, for example. If it cannot be read, 1 is assumed.
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// Returns null when the variable is unset or empty, or when loading fails, and CallFigures then
// leaves the comparison out. The library is not closed again, so the function pointer stays valid.
CalcPhysicsFunction BaselineCall() {
  const char *path = std::getenv("KESTRUM_BENCH_BASELINE");
  if (path == nullptr || *path == '\0') return nullptr;
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  void *entry = library != nullptr ? dlsym(library, "CalcPhysics") : nullptr;
  if (entry == nullptr) std::printf("  KESTRUM_BENCH_BASELINE=%s: cannot load its CalcPhysics\n", path);
  return reinterpret_cast<CalcPhysicsFunction>(entry);
}

std::vector<CorpusCommand> Results(std::span<const CorpusCommand> corpus) {
  std::vector<CorpusCommand> results;
  for (const CorpusCommand &command : corpus)
    if (command.row != nullptr) results.push_back(command);
  return results;
}

void CallFigures(int rounds) {
  std::printf("\nLibrary call per command, %d rounds alternating (medians, ranges in brackets):\n", rounds);
  const CalcPhysicsFunction baseline = BaselineCall();
  for (const auto &[name, corpus] : {std::pair{"realistic", RealisticCorpus()}, std::pair{"mixed", MixedCorpus()}}) {
    const std::vector<CorpusCommand> results = Results(corpus);
    auto floor = std::make_shared<const FloorEstimate>(results);
    // The order matters: the times are read below by position, 0 to 3.
    std::vector<Contender> contenders = {
        Repeated("call", std::make_shared<const WideCommands>(corpus)),
        Repeated("yardstick", std::make_shared<const Yardstick>(corpus)),
        Repeated("call on its results", std::make_shared<const WideCommands>(results)),
        Repeated("floor estimate", floor),
    };
    // Added last, as number 4, so the positions of the others are the same with or without a
    // baseline.
    if (baseline != nullptr) contenders.push_back(Repeated("baseline", std::make_shared<const WideCommands>(corpus, baseline)));
    const auto seconds = Alternate(contenders, rounds);
    if (seconds.empty()) continue;
    // Times are for a pass over a whole set, so each needs the size of its own: the first two
    // contenders and the baseline run the full corpus, the other two just its results.
    const double per_call = 1e9 / double(corpus.size()), per_result = 1e9 / double(results.size());
    std::printf("  %s corpus (%zu commands):", name, corpus.size());
    PrintSpread(" call", SpreadOf(seconds[0]), per_call, ";");
    PrintSpread(" standard-library yardstick", SpreadOf(seconds[1]), per_call, "\n");
    PrintSpread("    its results alone: call", SpreadOf(seconds[2]), per_result, ";");
    PrintSpread(" floor's lower bound (no number conversion)", SpreadOf(seconds[3]), per_result, "");
    // Both sides ran the same results, so no scaling is needed.
    const Spread over_floor = RatioOf(seconds[2], seconds[3]);
    std::printf("; call/bound %.2fx (%.2f-%.2f)\n", over_floor.median, over_floor.low, over_floor.high);
    if (baseline != nullptr) {
      const Spread against = RatioOf(seconds[0], seconds[4]);
      const bool realistic = std::string_view(name) == "realistic";
      // The realistic corpus has to take at most 0.8 of the baseline's time; the mixed one must
      // merely not be slower.
      const double goal = realistic ? 0.8 : 1.0;
      std::printf("    against the baseline library: call/baseline %.3fx (%.3f-%.3f)  (goal <= %.2fx: %s)\n",
                  against.median, against.low, against.high, goal, Verdict(against.median <= goal));
    }
  }
}

std::string ToUtf8(std::u16string_view text) {
  // A UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair four for its two units,
  // so the room suffices; the string is then cut to the length written.
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(Utf16ToUtf8(text, utf8.data()));
  return utf8;
}

// A batch input with what the tool must answer to it, and the same commands
// for the in-process loop.
struct BatchInput {
  std::string path;
  std::string answers;  // UTF-8, one line each
  std::vector<std::u16string> wide;
};

// Each line of `text`, the last included, must end in '\n', because the loop steps from one
// newline to the next. The expected answers come from the library in this process, so a matching
// run shows that the tool and the library agree.
BatchInput MakeBatch(const std::string &name, const std::string &text) {
  BatchInput batch;
  batch.path = kWorkDir + "/" + name + ".txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool opens it.
  std::ofstream(batch.path, std::ios::binary) << text;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    batch.wide.push_back(Widen(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  for (const std::u16string &command : batch.wide) batch.answers.append(ToUtf8(CalcPhysics(command.c_str()))).append("\n");
  return batch;
}

// The function keeps a reference to `batch`, which must outlive the contender, but its own copy of
// the arguments.
Contender Tool(std::string name, const BatchInput &batch, std::vector<std::string> arguments, int repeats = 1) {
  arguments.insert(arguments.begin(), kTool);
  return {std::move(name), [&batch, arguments, repeats] {
            const PipedRun run = RunIntoPipe(
                [&](int out) { return SpawnWithOutput(arguments, batch.path, out); }, batch.answers, repeats);
            // Output that differs from the expected answers becomes a negative time, which
            // Alternate treats as a failure. An exit code of 1 is accepted along with 0.
            return run.matched && run.exit_code <= 1 ? run.seconds : -1.0;
          }};
}

Contender InProcess(const BatchInput &batch) {
  std::vector<const char16_t *> pointers;
  // The pointers lead into the strings of `batch.wide`, which must not change while the contender
  // is in use.
  for (const std::u16string &command : batch.wide) pointers.push_back(command.c_str());
  return {"in-process calls", [pointers] {
            const auto start = std::chrono::steady_clock::now();
            std::size_t sum = 0;
            // Reading the first unit of each answer keeps the calls from being optimized away at
            // almost no cost.
            for (const char16_t *command : pointers) sum += std::size_t(*CalcPhysics(command));
            volatile std::size_t sink = sum;
            (void)sink;
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          }};
}

constexpr std::size_t kBatchLines = 1'000'000;

void BatchFigures(int rounds) {
  std::printf("\nBatch of %zu lines, the tool on one thread (-j 1) into a pipe against the in-process loop of\n"
              "CalcPhysics over the same lines, %d rounds alternating:\n",
              kBatchLines, rounds);
  std::string mixed;
  // Relies on the empty command being the last entry of the mixed corpus; `i % n` cycles through
  // the rest.
  for (std::size_t i = 0, n = MixedCorpus().size() - 1; i < kBatchLines; ++i)
    mixed.append(MixedCorpus()[i % n].text).append("\n");  // all but the empty command, which the tool skips
  for (const auto &[name, text] : {std::pair{"realistic", RealisticLines(kBatchLines, 24)}, std::pair{"mixed", mixed}}) {
    const BatchInput batch = MakeBatch(std::string("batch-") + name, text);
    const auto seconds = Alternate({Tool("tool -j 1", batch, {"-j", "1"}), InProcess(batch)}, rounds);
    if (seconds.empty()) continue;
    // Tool time over in-process time, so 1.10 means that the tool takes 10% longer than the bare
    // calls.
    const Spread ratio = RatioOf(seconds[0], seconds[1]);
    std::printf("  %-9s tool %.3f s, in-process %.3f s, ratio %.3fx (%.3f-%.3f)", name, SpreadOf(seconds[0]).median,
                SpreadOf(seconds[1]).median, ratio.median, ratio.low, ratio.high);
    if (std::string_view(name) == "realistic")
      std::printf("  (goal <= 1.10x: %s)", Verdict(ratio.median <= 1.1));
    std::printf("\n");
    std::remove(batch.path.c_str());
  }
}

// The least any batch can take: read the input and write the answers' bytes,
// a share of the input and then its answers, as the tool interleaves them.
int ReadAndWrite(const BatchInput &batch, int repeats) {
  const int in = ::open(batch.path.c_str(), O_RDONLY);
  if (in < 0) return 1;
  const off_t size = ::lseek(in, 0, SEEK_END);
  ::lseek(in, 0, SEEK_SET);
  std::vector<char> block(1 << 16);
  off_t done = 0;
  for (int i = 0; i < repeats; ++i) {
    // The target is computed from the whole size each time, so rounding does not add up: 25 bytes
    // in 10 shares end at 2, 5, 7 and so on, and the last target is the full 25.
    for (const off_t target = size * (i + 1) / repeats; done < target;) {
      const ssize_t count = ::read(in, block.data(), std::min<std::size_t>(block.size(), std::size_t(target - done)));
      // A count of 0 means that the file ended before its measured size, which is a failure like a
      // read error.
      if (count <= 0) return 1;
      done += count;
    }
    // Descriptor 1 is the pipe here, since this runs in the child that ForkWithOutput has set up.
    if (!WriteAll(1, batch.answers.data(), batch.answers.size())) return 1;
  }
  ::close(in);
  return 0;
}

// Runs ReadAndWrite in a forked child and drains it through the same pipe code as the tool, so
// both carry the same cost of reading and comparing. A nonzero exit code counts as a failure.
Contender InputOutputFloor(const BatchInput &batch, int repeats) {
  return {"read and write", [&batch, repeats] {
            const PipedRun run = RunIntoPipe(
                [&](int out) { return ForkWithOutput([&] { return ReadAndWrite(batch, repeats); }, out); },
                batch.answers, repeats);
            return run.matched && run.exit_code == 0 ? run.seconds : -1.0;
          }};
}

void ParallelFigures(int rounds) {
  const int cores = UsableProcessors();
  constexpr int kRepeats = 10;
  std::printf("\nParallel batch of %zu lines on %d cores, %d rounds alternating:\n", kBatchLines * kRepeats, cores,
              rounds);
  const std::string lines = RealisticLines(kBatchLines, 24);
  // Made from one copy of the lines: the answers to the tenfold file are these repeated, and
  // RunIntoPipe compares them that way, so they are held in memory once.
  BatchInput batch = MakeBatch("parallel-1M", lines);
  {
    // The enclosing block ends the stream's life, which flushes and closes the file before it is
    // measured.
    std::ofstream file(kWorkDir + "/parallel-10M.txt", std::ios::binary);
    for (int i = 0; i < kRepeats; ++i) file << lines;
  }
  batch.path = kWorkDir + "/parallel-10M.txt";
  // No in-process loop runs here, so the UTF-16 commands are not needed.
  batch.wide.clear();
  const std::string jobs = std::to_string(cores);
  const auto seconds = Alternate({Tool("tool -j 1", batch, {"-j", "1"}, kRepeats),
                                  Tool("tool -j " + jobs, batch, {"-j", jobs}, kRepeats),
                                  InputOutputFloor(batch, kRepeats)},
                                 rounds);
  // The inputs take a quarter of a gigabyte: gone as soon as they are measured.
  std::remove(batch.path.c_str());
  // MakeBatch wrote this file as well, and `batch.path` no longer names it.
  std::remove((kWorkDir + "/parallel-1M.txt").c_str());
  if (seconds.empty()) return;
  // Here the slower run is on top, so a larger ratio is better: 8 s against 2 s is a speed-up of
  // 4.
  const Spread speed_up = RatioOf(seconds[0], seconds[1]);
  const Spread over_floor = RatioOf(seconds[1], seconds[2]);
  std::printf("  -j 1 %.3f s, -j %d %.3f s, reading the input and writing the answers %.3f s\n",
              SpreadOf(seconds[0]).median, cores, SpreadOf(seconds[1]).median, SpreadOf(seconds[2]).median);
  // The goal is that of the largest step reached: 6 cores are held to the 3x goal for 4 cores. A
  // single core has no goal, and 0 suppresses the verdict.
  const double goal = cores >= 8 ? 5 : cores >= 4 ? 3 : cores >= 2 ? 1.7 : 0;
  std::printf("  speed-up -j 1 / -j %d: %.2fx (%.2f-%.2f)", cores, speed_up.median, speed_up.low, speed_up.high);
  if (goal > 0) std::printf("  (goal >= %.1fx on %d cores: %s)", goal, cores >= 8 ? 8 : cores >= 4 ? 4 : 2,
                            Verdict(speed_up.median >= goal));
  std::printf("\n  -j %d / floor of reading and writing: %.2fx (%.2f-%.2f)", cores, over_floor.median, over_floor.low,
              over_floor.high);
  if (cores >= 8) std::printf("  (goal <= 2.0x on 8 cores: %s)", Verdict(over_floor.median <= 2.0));
  std::printf("\n");
}

}  // namespace

// The rounds are scaled to what a round costs: 9 rounds mean 19 for the call, 9 for the batch and
// 3 for the parallel runs. The call's count is odd, so its median is a measured value and not a
// mean of two.
void RunPairedFigures(const PairedOptions &options) {
  if (options.call) CallFigures(options.rounds * 2 + 1);
  if (options.batch) BatchFigures(options.rounds);
  if (options.parallel) ParallelFigures(std::max(3, options.rounds / 3));
}

}  // namespace kestrum::bench
