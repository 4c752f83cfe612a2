// The native side of the module's benchmark: times CalcPhysics, called through
// the shared library as a host calls it, over the benchmark's mixed corpus, and
// prints that corpus with the time, for JavaScript to time its own calls on the
// same commands side by side:
//   {"commands": [...], "nanosecondsPerCall": N, "repetitions": R}
// The time is the median over R repetitions (the first argument, default 15)
// of passes over the whole corpus.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KestrumCalculatorPhysics.h"
#include "corpus.h"

namespace {

constexpr int kPassesPerRepetition = 20000;

// Keeps a result alive so the calls are not optimised away.
void Use(const char16_t *answer) { asm volatile("" : : "r"(answer) : "memory"); }

}  // namespace

int main(int argc, char **argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const auto corpus = kestrum::bench::MixedCorpus();
  std::vector<std::u16string> commands;
  for (const auto &command : corpus) commands.push_back(kestrum::bench::Widen(command.text));

  std::vector<double> per_call;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPassesPerRepetition; ++pass)
      for (const std::u16string &command : commands) Use(CalcPhysics(command.c_str()));
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    per_call.push_back(elapsed.count() / (double(kPassesPerRepetition) * double(commands.size())));
  }
  std::nth_element(per_call.begin(), per_call.begin() + repetitions / 2, per_call.end());

  std::fputs("{\"commands\": [", stdout);
  for (std::size_t i = 0; i < corpus.size(); ++i)
    std::printf("%s\"%.*s\"", i ? ", " : "", int(corpus[i].text.size()), corpus[i].text.data());
  std::printf("],\n\"nanosecondsPerCall\": %.2f, \"repetitions\": %d}\n", per_call[repetitions / 2], repetitions);
  return 0;
}
