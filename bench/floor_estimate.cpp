/*
 * Splits the work in two: the constructor reads the numbers and fetches the library's answers, and
 * Run repeats the remaining steps over all prepared commands. A command whose word or number of
 * tokens fits no row is passed over, so a time per command holds only for commands that compute a
 * result.
 */
#include "floor_estimate.h"

#include <cstring>

#include "KestrumCalculatorPhysics.h"
#include "evaluator/formula_catalogue.h"
#include "evaluator/number_reader.h"

namespace kestrum::bench {

FloorEstimate::FloorEstimate(std::span<const CorpusCommand> commands) {
  for (const CorpusCommand &command : commands) {
    Prepared prepared{Widen(command.text), {}, CalcPhysics(Widen(command.text).c_str())};
    const CommandTokens tokens = SplitCommand(command.text);
    ReadValues(tokens, prepared.values);
    commands_.push_back(prepared);
  }
}

std::size_t FloorEstimate::Run() const {
  std::size_t written = 0;
  // An answer must fit with its terminator, which the copy below includes, so it may have at most
  // 79 units.
  char16_t answer[80];
  for (const Prepared &prepared : commands_) {
    // One pass: narrowed (the corpus is ASCII) and split at spaces and tabs.
    char narrow[256];
    const char *start = narrow;
    std::size_t word_size = 0, tokens = 0, size = 0;
    bool in_token = false;
    for (const char16_t *c = prepared.command.c_str(); *c != 0 && size < sizeof narrow; ++c, ++size) {
      const bool blank = *c == u' ' || *c == u'\t';
      narrow[size] = char(*c);
      if (!blank && !in_token) {
        // `tokens` counts the starts of tokens, and the first one marks the formula's word.
        if (tokens++ == 0) start = narrow + size;
        in_token = true;
      } else if (blank && in_token) {
        if (tokens == 1) word_size = std::size_t(narrow + size - start);
        in_token = false;
      }
    }
    // A command of one token with no blank after it ends inside the word, so its size is set here.
    if (in_token && tokens == 1) word_size = std::size_t(narrow + size - start);
    const FormulaEntry *row = FindFormula(std::string_view(start, word_size));
    // The word itself is a token: three tokens fit a row of arity 2.
    if (row == nullptr || std::size_t(row->arity) != tokens - 1) continue;
    double result = row->compute(prepared.values);
    if (row->derive != nullptr) result += row->derive(result);
    std::memcpy(answer, prepared.answer.data(), (prepared.answer.size() + 1) * sizeof(char16_t));
    // Only NaN differs from itself. The test makes the returned count depend on `result`, so the
    // compiler cannot drop the formula.
    written += prepared.answer.size() + (result != result ? 1 : 0);
  }
  return written;
}

}  // namespace kestrum::bench
