// The commands the benchmarks feed the library: every formula once with everyday
// values, then a usage, an unknown and an empty command.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/formula_entry.h"

namespace kestrum::bench {

struct CorpusCommand {
  std::string_view text;    // ASCII, as typed
  const FormulaEntry *row;  // the formula it computes; null for the other answers
  std::size_t category;     // index into kCategories; only when row is set
};

// The mixed corpus, checked once on first use: every catalogue row appears
// exactly once with its own number of values.
std::span<const CorpusCommand> MixedCorpus();

// A category's name in benchmark names: "WAVES & OPTICS:" becomes "waves_optics".
std::string CategoryName(std::size_t category);

// The commands of one category, in corpus order.
std::vector<CorpusCommand> CategoryCommands(std::size_t category);

// ASCII to UTF-16, one unit per byte.
std::u16string Widen(std::string_view ascii);

}  // namespace kestrum::bench
