// What Tab completes at the prompt.
#pragma once

#include <string_view>
#include <vector>

namespace kestrum::cli {

// The words that complete `prefix`, the start of a word, where `before` is the
// line up to that word: for the first word the prompt's own words (help, list,
// quit, exit) and the formula words, for the word after help the formula words,
// and nothing for values.
std::vector<std::string_view> CompletionWords(std::string_view before, std::string_view prefix);

}  // namespace kestrum::cli
