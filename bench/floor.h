// The floor of a call's work, the yardstick the call is measured against: read
// the command's numbers with std::from_chars, compute the formula, and write its
// result with std::to_chars at the row's conversion. Splitting the command and
// scanning the row's format are done once, before any timing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "evaluator/command_parser.h"
#include "evaluator/result_writer.h"

namespace kestrum::bench {

class Floor {
 public:
  explicit Floor(std::span<const CorpusCommand> commands);
  // Does the floor work for every command once; returns the characters written.
  std::size_t Run() const;

 private:
  // Fixed arrays, so that the yardstick costs no more than its own work.
  struct Prepared {
    std::string_view numbers[kMaxParamValues];
    std::size_t number_count = 0;
    const FormulaEntry *row = nullptr;
    Conversion conversions[2] = {};  // one per number the row's format prints
    std::size_t conversion_count = 0;
  };
  std::vector<Prepared> commands_;
};

}  // namespace kestrum::bench
