// A yardstick for a call, not its floor: the standard library's way of the
// same work, with the command's numbers read by std::from_chars, the formula
// computed, and its result written by std::to_chars at the row's conversion.
// The command's splitting and the row's format are done once, before any
// timing, so it leaves out work a call must do; the library beats it all the
// same on many commands. The floor, the least exact work of a call, is
// estimated by floor_estimate.h.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "evaluator/command_parser.h"
#include "evaluator/result_writer.h"

namespace kestrum::bench {

class Yardstick {
 public:
  explicit Yardstick(std::span<const CorpusCommand> commands);
  // Does the yardstick's work for every command once; returns the characters written.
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
