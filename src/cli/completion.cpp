/*
 * Chooses completions by how many words precede the one being typed. The earlier text is split
 * first, then up to three sources are filtered by prefix, in a fixed order: help, the prompt's
 * words, the formula names.
 */
#include "cli/completion.h"

#include "cli/prompt_words.h"
#include "evaluator/command_parser.h"
#include "evaluator/formula_catalogue.h"

namespace kestrum::cli {

namespace {

// The words of `line`, split as commands split, up to the first `limit`.
std::vector<std::string_view> Words(std::string_view line, std::size_t limit) {
  std::vector<std::string_view> words;
  for (std::string_view word = NextToken(line); !word.empty() && words.size() < limit; word = NextToken(line))
    words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string_view> CompletionWords(std::string_view before, std::string_view prefix) {
  // Two words suffice: "help" alone gives one and allows formula names, while "help x" gives two
  // and completes nothing.
  const std::vector<std::string_view> earlier = Words(before, 2);
  const bool first_word = earlier.empty();
  const bool after_help = earlier.size() == 1 && earlier.front() == "help";
  std::vector<std::string_view> words;
  // An empty prefix matches every word.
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
