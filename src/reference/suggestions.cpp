#include "reference/suggestions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "evaluator/command_parser.h"
#include "evaluator/formula_catalogue.h"
#include "text/ascii.h"

namespace kestrum {

namespace {

constexpr std::size_t kLongestWord = kLongestName + kMostSuggestionEdits;

// Optimal string alignment distance (Levenshtein plus the swap of two
// neighbouring characters as one edit) when it is at most `limit`, else some
// value above `limit`. A cell off the diagonal by more than `limit` costs more
// than `limit` to reach, so only the band around the diagonal is computed; and
// as a cell is never more than one edit above the cell diagonally before it,
// a row whose every cell is over the limit leaves every later row over it too.
// Both texts are at most kLongestWord long.
std::size_t EditDistance(std::u16string_view a, std::string_view b, std::size_t limit) {
  using Row = std::array<std::uint8_t, kLongestWord + 1>;
  constexpr std::uint8_t kOver = kMostSuggestionEdits + 1;
  Row rows[3];
  Row *before = &rows[0], *previous = &rows[1], *current = &rows[2];
  previous->fill(kOver);
  for (std::size_t j = 0; j <= b.size() && j <= limit; ++j) (*previous)[j] = static_cast<std::uint8_t>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current->fill(kOver);
    if (i <= limit) (*current)[0] = static_cast<std::uint8_t>(i);
    const std::size_t first = i > limit ? i - limit : 1;
    const std::size_t last = std::min(b.size(), i + limit);
    std::uint8_t least = (*current)[0];
    for (std::size_t j = first; j <= last; ++j) {
      const bool same = a[i - 1] == static_cast<unsigned char>(b[j - 1]);
      std::uint8_t cell = std::min<std::uint8_t>({static_cast<std::uint8_t>((*previous)[j] + 1),
                                                  static_cast<std::uint8_t>((*current)[j - 1] + 1),
                                                  static_cast<std::uint8_t>((*previous)[j - 1] + (same ? 0 : 1))});
      if (i > 1 && j > 1 && a[i - 1] == static_cast<unsigned char>(b[j - 2]) &&
          a[i - 2] == static_cast<unsigned char>(b[j - 1]))
        cell = std::min<std::uint8_t>(cell, static_cast<std::uint8_t>((*before)[j - 2] + 1));
      (*current)[j] = std::min(cell, kOver);
      least = std::min(least, (*current)[j]);
    }
    if (least > limit) return kOver;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return (*previous)[b.size()];
}

// The characters of a text as a set of 32 classes, a character's class being
// its low five bits. An insertion or a replacement brings at most one class
// into a text and takes at most one out; a deletion or a swap brings none, so
// a word needs at least as many edits as it has classes the other lacks.
using CharacterClasses = std::uint32_t;

template <typename Text>
constexpr CharacterClasses ClassesOf(Text text) {
  CharacterClasses classes = 0;
  for (const auto c : text) classes |= CharacterClasses{1} << (static_cast<unsigned>(c) & 31);
  return classes;
}

constexpr auto kCatalogueClasses = [] {
  std::array<CharacterClasses, kFormulaCount> classes{};
  for (std::size_t i = 0; i < kFormulaCount; ++i) classes[i] = ClassesOf(FormulaCatalogue[i]->name);
  return classes;
}();

std::size_t FewestEditsBetween(CharacterClasses a, CharacterClasses b) {
  return static_cast<std::size_t>(std::max(std::popcount(a & ~b), std::popcount(b & ~a)));
}

// Collects the candidates fewest edits from one folded word. Each is first
// measured against cheap lower bounds (the difference in length, the character
// classes) and only then by the distance, up to the fewest edits found so far.
class Ranking {
 public:
  explicit Ranking(std::u16string_view folded) : word_(folded), classes_(ClassesOf(folded)) {}

  void Consider(std::string_view candidate, CharacterClasses classes) {
    const std::size_t longer = std::max(word_.size(), candidate.size());
    const std::size_t shorter = std::min(word_.size(), candidate.size());
    if (longer - shorter > fewest_ || FewestEditsBetween(classes_, classes) > fewest_) return;
    const std::size_t edits = EditDistance(word_, candidate, fewest_);
    if (edits > fewest_) return;
    if (edits < fewest_) {
      fewest_ = edits;
      closest_.clear();
    }
    closest_.push_back(candidate);
  }

  std::vector<std::string_view> Take() { return std::move(closest_); }

 private:
  std::u16string_view word_;
  CharacterClasses classes_;
  std::size_t fewest_ = kMostSuggestionEdits;
  std::vector<std::string_view> closest_;
};

constexpr std::string_view kHelpWord = "help";

bool IsHelpWord(std::u16string_view token) {
  return std::equal(token.begin(), token.end(), kHelpWord.begin(), kHelpWord.end(),
                    [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
}

std::vector<std::string_view> Closest(std::u16string_view word, std::span<const std::string_view> extra_words,
                                      bool with_help) {
  if (word.empty() || word.size() > kLongestWord) return {};
  std::array<char16_t, kLongestWord> lower{};
  std::transform(word.begin(), word.end(), lower.begin(), AsciiLower<char16_t>);
  Ranking ranking(std::u16string_view(lower.data(), word.size()));
  for (std::size_t i = 0; i < kFormulaCount; ++i) ranking.Consider(FormulaCatalogue[i]->name, kCatalogueClasses[i]);
  if (with_help) ranking.Consider(kHelpWord, ClassesOf(kHelpWord));
  for (const std::string_view extra : extra_words)
    if (!extra.empty() && extra.size() <= kLongestName) ranking.Consider(extra, ClassesOf(extra));
  return ranking.Take();
}

}  // namespace

std::vector<std::string_view> ClosestWords(std::u16string_view word, std::span<const std::string_view> extra_words) {
  return Closest(word, extra_words, false);
}

std::vector<std::string_view> SuggestionsForCommand(std::u16string_view command,
                                                    std::span<const std::string_view> extra_words) {
  const std::u16string_view first = NextToken(command);
  if (IsHelpWord(first)) return Closest(NextToken(command), {}, false);
  return Closest(first, extra_words, true);
}

}  // namespace kestrum
