// The commands the benchmarks feed the library, made from the catalogue's rows
// and a typical value for each value name:
// - the mixed corpus: every formula once with its typical values, in catalogue
//   order, then a usage, an unknown and an empty command. Fixed and short, it
//   is learnt by the processor's predictors: a best case.
// - the realistic corpus: formulas drawn at random from a fixed seed, each
//   value of 1 to 6 significant digits within two decades of the typical one,
//   as people type them. Nothing repeats in a way a predictor could learn.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/formula_entry.h"

namespace kestrum::bench {

struct CorpusCommand {
  std::string text;         // ASCII, as typed
  const FormulaEntry *row;  // the formula it computes; null for the other answers
  std::size_t category;     // index into kCategories; only when row is set
};

// Checked once on first use: every catalogue row appears exactly once with its
// own number of values.
std::span<const CorpusCommand> MixedCorpus();

// kRealisticCommands commands, every one a result.
inline constexpr std::size_t kRealisticCommands = 8192;
std::span<const CorpusCommand> RealisticCorpus();

// `lines` lines of realistic commands from `seed`, each ending in '\n'.
std::string RealisticLines(std::size_t lines, unsigned seed);

// A category's name in benchmark names: "WAVES & OPTICS:" becomes "waves_optics".
std::string CategoryName(std::size_t category);

// The commands of one category, in corpus order.
std::vector<CorpusCommand> CategoryCommands(std::span<const CorpusCommand> corpus, std::size_t category);

// ASCII to UTF-16, one unit per byte.
std::u16string Widen(std::string_view ascii);

}  // namespace kestrum::bench
