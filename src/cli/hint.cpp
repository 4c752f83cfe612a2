#include "cli/hint.h"

#include <algorithm>
#include <array>

#include "cli/command_text.h"
#include "formulas/catalogue.h"

namespace kestrum::cli {

namespace {

constexpr std::size_t kMaxEdits = 2;
constexpr std::size_t kLongestWord = kLongestName + kMaxEdits;

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Optimal string alignment distance: Levenshtein plus the swap of two
// neighbouring characters as one edit. Both texts are at most kLongestWord long.
std::size_t EditDistance(std::u16string_view a, std::string_view b) {
  std::array<std::array<std::size_t, kLongestWord + 1>, kLongestWord + 1> d{};
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = a[i - 1] == static_cast<unsigned char>(b[j - 1]);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == static_cast<unsigned char>(b[j - 2]) &&
          a[i - 2] == static_cast<unsigned char>(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string_view ClosestFormulaWord(std::u16string_view word) {
  if (word.empty() || word.size() > kLongestWord) return {};
  std::array<char16_t, kLongestWord> lower{};
  std::transform(word.begin(), word.end(), lower.begin(), AsciiLower);
  const std::u16string_view folded(lower.data(), word.size());

  std::string_view closest;
  std::size_t fewest = kMaxEdits + 1;
  for (const FormulaEntry *row : FormulaCatalogue) {
    const std::size_t longer = std::max(folded.size(), row->name.size());
    const std::size_t shorter = std::min(folded.size(), row->name.size());
    if (longer - shorter >= fewest) continue;
    const std::size_t edits = EditDistance(folded, row->name);
    if (edits < fewest) {
      fewest = edits;
      closest = row->name;
    }
  }
  return closest;
}

std::u16string_view UnknownWord(std::u16string_view command) {
  const std::u16string_view first = NextToken(command);
  return IsWord(first, "help") ? NextToken(command) : first;
}

}  // namespace kestrum::cli
