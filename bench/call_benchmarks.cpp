/*
 * Registers Google Benchmark cases whose iterations each run a whole set of commands once and
 * report the time per command. The work objects are built at registration, so that their
 * preparation is not timed, and the shared pointer captured by the benchmark's lambda keeps them
 * alive until the run, which starts after registration has returned. The call and the yardstick
 * get the set as it stands, while the floor estimate gets just the commands that compute a result.
 */
#include "call_benchmarks.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "KestrumCalculatorPhysics.h"
#include "corpus.h"
#include "evaluator/formula_catalogue.h"
#include "floor_estimate.h"
#include "wide_commands.h"
#include "yardstick.h"

namespace kestrum::bench {

namespace {

benchmark::Counter PerCommand(std::size_t commands) {
  // The rate flags give commands per second over all iterations, and kInvert turns that into
  // seconds per command: 8192 commands in an iteration of 1.6384 ms show as 200 ns.
  return benchmark::Counter(double(commands), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

template <typename Work>
void RegisterOver(const std::string &name, std::shared_ptr<const Work> work, std::size_t commands) {
  benchmark::RegisterBenchmark(name.c_str(), [work, commands](benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(work->Run());
    state.counters["per_command"] = PerCommand(commands);
  })->Unit(benchmark::kNanosecond);
}

void Register(const std::string &call_name, const std::string &yardstick_name, std::span<const CorpusCommand> commands) {
  RegisterOver(call_name, std::make_shared<const WideCommands>(commands), commands.size());
  RegisterOver(yardstick_name, std::make_shared<const Yardstick>(commands), commands.size());
}

// FloorEstimate::Run skips commands that match no row, so leaving them in would raise the divisor
// without adding work.
std::vector<CorpusCommand> Results(std::span<const CorpusCommand> corpus) {
  std::vector<CorpusCommand> results;
  for (const CorpusCommand &command : corpus)
    if (command.row != nullptr) results.push_back(command);
  return results;
}

}  // namespace

void RegisterCallBenchmarks() {
  for (const auto &[name, corpus] : {std::pair{"realistic", RealisticCorpus()}, std::pair{"mixed", MixedCorpus()}}) {
    Register(std::string("BM_CalcPhysics/") + name, std::string("BM_Yardstick/") + name, corpus);
    const std::vector<CorpusCommand> results = Results(corpus);
    RegisterOver(std::string("BM_FloorEstimate/") + name, std::make_shared<const FloorEstimate>(results),
                 results.size());
  }
  for (std::size_t category = 0; category < std::size(kCategories); ++category) {
    const std::string name = CategoryName(category);
    Register("BM_Category/" + name, "BM_CategoryYardstick/" + name, CategoryCommands(RealisticCorpus(), category));
  }
}

}  // namespace kestrum::bench
