#include "cli/hint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "cli/command_text.h"
#include "formulas/catalogue.h"

namespace kestrum::cli {

namespace {

constexpr std::size_t kMaxEdits = 2;
constexpr std::size_t kLongestWord = kLongestName + kMaxEdits;

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Optimal string alignment distance (Levenshtein plus the swap of two
// neighbouring characters as one edit) when it is at most `limit`, else some
// value above `limit`. A cell off the diagonal by more than `limit` costs more
// than `limit` to reach, so only the band around the diagonal is computed; and
// as a cell is never more than one edit above the cell diagonally before it,
// a row whose every cell is over the limit leaves every later row over it too.
// Both texts are at most kLongestWord long.
std::size_t EditDistance(std::u16string_view a, std::string_view b, std::size_t limit) {
  using Row = std::array<std::uint8_t, kLongestWord + 1>;
  constexpr std::uint8_t kOver = kMaxEdits + 1;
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

}  // namespace

std::string_view ClosestFormulaWord(std::u16string_view word) {
  if (word.empty() || word.size() > kLongestWord) return {};
  std::array<char16_t, kLongestWord> lower{};
  std::transform(word.begin(), word.end(), lower.begin(), AsciiLower);
  const std::u16string_view folded(lower.data(), word.size());

  const CharacterClasses classes = ClassesOf(folded);

  std::string_view closest;
  std::size_t fewest = kMaxEdits + 1;
  for (std::size_t i = 0; i < kFormulaCount; ++i) {
    const FormulaEntry *row = FormulaCatalogue[i];
    const std::size_t longer = std::max(folded.size(), row->name.size());
    const std::size_t shorter = std::min(folded.size(), row->name.size());
    if (longer - shorter >= fewest || FewestEditsBetween(classes, kCatalogueClasses[i]) >= fewest) continue;
    // Only a word strictly closer than the closest so far can take its place.
    const std::size_t edits = EditDistance(folded, row->name, fewest - 1);
    if (edits < fewest) {
      fewest = edits;
      closest = row->name;
      if (fewest == 0) break;
    }
  }
  return closest;
}

std::u16string_view UnknownWord(std::u16string_view command) {
  const std::u16string_view first = NextToken(command);
  return IsWord(first, "help") ? NextToken(command) : first;
}

}  // namespace kestrum::cli
