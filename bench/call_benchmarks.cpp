#include "call_benchmarks.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "KestrumCalculatorPhysics.h"
#include "corpus.h"
#include "floor.h"
#include "evaluator/formula_catalogue.h"

namespace kestrum::bench {

namespace {

// The commands as a host holds them: UTF-16, null-terminated, side by side.
class WideCommands {
 public:
  explicit WideCommands(std::span<const CorpusCommand> commands) {
    for (const CorpusCommand &command : commands) texts_.push_back(Widen(command.text));
    for (const std::u16string &text : texts_) pointers_.push_back(text.c_str());
  }
  std::span<const char16_t *const> pointers() const { return pointers_; }

 private:
  std::vector<std::u16string> texts_;
  std::vector<const char16_t *> pointers_;
};

benchmark::Counter PerCommand(std::size_t commands) {
  return benchmark::Counter(double(commands), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void CallOver(benchmark::State &state, const std::shared_ptr<const WideCommands> &commands) {
  for (auto _ : state)
    for (const char16_t *command : commands->pointers()) benchmark::DoNotOptimize(CalcPhysics(command));
  state.counters["per_command"] = PerCommand(commands->pointers().size());
}

void FloorOver(benchmark::State &state, const std::shared_ptr<const Floor> &floor, std::size_t commands) {
  for (auto _ : state) benchmark::DoNotOptimize(floor->Run());
  state.counters["per_command"] = PerCommand(commands);
}

void Register(const std::string &call_name, const std::string &floor_name, std::span<const CorpusCommand> commands) {
  auto wide = std::make_shared<const WideCommands>(commands);
  auto floor = std::make_shared<const Floor>(commands);
  benchmark::RegisterBenchmark(call_name.c_str(), [wide](benchmark::State &state) { CallOver(state, wide); })
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(floor_name.c_str(), [floor, size = commands.size()](benchmark::State &state) {
    FloorOver(state, floor, size);
  })->Unit(benchmark::kNanosecond);
}

}  // namespace

void RegisterCallBenchmarks() {
  Register("BM_CalcPhysics", "BM_Floor", MixedCorpus());
  for (std::size_t category = 0; category < std::size(kCategories); ++category) {
    const std::string name = CategoryName(category);
    Register("BM_Category/" + name, "BM_CategoryFloor/" + name, CategoryCommands(category));
  }
}

}  // namespace kestrum::bench
