// Commands as a host holds them, UTF-16, null-terminated, side by side, and
// one call of CalcPhysics over each.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "KestrumCalculatorPhysics.h"
#include "corpus.h"

namespace kestrum::bench {

// The library's entry, or another build's loaded beside it.
using CalcPhysicsFunction = const char16_t *(*)(const char16_t *);

class WideCommands {
 public:
  explicit WideCommands(std::span<const CorpusCommand> commands, CalcPhysicsFunction call = &CalcPhysics)
      : call_(call) {
    for (const CorpusCommand &command : commands) texts_.push_back(Widen(command.text));
    for (const std::u16string &text : texts_) pointers_.push_back(text.c_str());
  }
  // Calls the entry on every command once; returns a sum of the answers' first
  // units, so that no call can be left out.
  std::size_t Run() const {
    std::size_t sum = 0;
    for (const char16_t *command : pointers_) sum += std::size_t(*call_(command));
    return sum;
  }
  std::size_t size() const { return pointers_.size(); }

 private:
  CalcPhysicsFunction call_;
  std::vector<std::u16string> texts_;
  std::vector<const char16_t *> pointers_;
};

}  // namespace kestrum::bench
