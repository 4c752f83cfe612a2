// A lower bound of a call's floor, the least exact work of one call: what any
// call must do besides converting numbers. It reads the UTF-16 command once,
// narrowing it and finding its tokens; finds the row; computes the formula
// from values read before timing; and copies an answer of the same text (the
// library's, made before timing) into the answer's storage. Exact conversion
// of the values in and of the result out, the rest of a call's work, comes on
// top of it: the true floor lies between this bound and the call.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "corpus.h"

namespace kestrum::bench {

class FloorEstimate {
 public:
  explicit FloorEstimate(std::span<const CorpusCommand> commands);
  // Does the bound's work for every command once; returns the characters copied.
  std::size_t Run() const;

 private:
  struct Prepared {
    std::u16string command;
    double values[10];
    std::u16string answer;
  };
  std::vector<Prepared> commands_;
};

}  // namespace kestrum::bench
