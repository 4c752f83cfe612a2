// The completions' words as strings behind markers in this file's object code:
// the formula words in catalogue order, and the category listing's headings,
// each separated by single spaces ('|' between headings). The build reads the
// strings out of the object with CMake's file(STRINGS), as CMake reads a
// compiler's identity from a compiled probe, and fills the shell completions
// with them: the words come from the catalogue itself, and nothing built for
// the target has to run on the build machine (a cross build cannot run it).
#include <array>
#include <cstddef>
#include <string_view>

#include "evaluator/formula_catalogue.h"

namespace {

// The marker, then each part followed by the separator; the last separator
// becomes the terminator.
template <std::size_t Length, typename Parts>
constexpr std::array<char, Length> Joined(std::string_view marker, const Parts &parts, char separator) {
  std::array<char, Length> text{};
  std::size_t next = 0;
  for (char c : marker) text[next++] = c;
  for (std::string_view part : parts) {
    for (char c : part) text[next++] = c;
    text[next++] = separator;
  }
  text[Length - 1] = '\0';
  return text;
}

template <typename Parts>
constexpr std::size_t JoinedLength(std::string_view marker, const Parts &parts) {
  std::size_t length = marker.size();
  for (std::string_view part : parts) length += part.size() + 1;
  return length;
}

constexpr auto kWords = [] {
  std::array<std::string_view, kestrum::kFormulaCount> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = kestrum::FormulaCatalogue[i]->name;
  return words;
}();
constexpr auto kHeadings = [] {
  std::array<std::string_view, std::size(kestrum::kCategories)> headings{};
  for (std::size_t i = 0; i < headings.size(); ++i) headings[i] = kestrum::kCategories[i].listing_heading;
  return headings;
}();

constexpr std::string_view kWordsMarker = "KESTRUM_FORMULA_WORDS:";
constexpr std::string_view kHeadingsMarker = "KESTRUM_CATEGORY_HEADINGS:";
[[gnu::used]] constexpr auto kFormulaWords =
    Joined<JoinedLength(kWordsMarker, kWords)>(kWordsMarker, kWords, ' ');
[[gnu::used]] constexpr auto kCategoryHeadings =
    Joined<JoinedLength(kHeadingsMarker, kHeadings)>(kHeadingsMarker, kHeadings, '|');

}  // namespace
