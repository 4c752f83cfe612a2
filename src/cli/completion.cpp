#include "cli/completion.h"

#include "cli/prompt_words.h"
#include "formulas/catalogue.h"

namespace kestrum::cli {

namespace {

// The words of `line`, split at spaces and tabs, up to the first `limit`.
std::vector<std::string_view> Words(std::string_view line, std::size_t limit) {
  std::vector<std::string_view> words;
  constexpr std::string_view kSeparators = " \t";
  for (std::size_t start = line.find_first_not_of(kSeparators);
       start != std::string_view::npos && words.size() < limit;
       start = line.find_first_not_of(kSeparators, start)) {
    const std::size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

}  // namespace

std::vector<std::string_view> CompletionWords(std::string_view before, std::string_view prefix) {
  const std::vector<std::string_view> earlier = Words(before, 2);
  const bool first_word = earlier.empty();
  const bool after_help = earlier.size() == 1 && earlier.front() == "help";
  std::vector<std::string_view> words;
  if (first_word && std::string_view("help").starts_with(prefix)) words.push_back("help");
  if (first_word)
    for (std::string_view word : kPromptWords)
      if (word.starts_with(prefix)) words.push_back(word);
  if (first_word || after_help)
    for (const FormulaEntry *row : FormulaCatalogue)
      if (row->name.starts_with(prefix)) words.push_back(row->name);
  return words;
}

}  // namespace kestrum::cli
