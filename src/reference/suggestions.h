// The words a user may have meant by a word the library does not know: the
// ranking behind "Did you mean ...?", for the tool and for every binding.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace kestrum {

// The most edits a suggested word may be away from the word typed.
inline constexpr std::size_t kMostSuggestionEdits = 2;

// Every candidate word fewest edits away from `word`, when that is at most
// kMostSuggestionEdits: the formula words in catalogue order, then the
// `extra_words` in their order. ASCII case is ignored; an edit inserts, deletes
// or replaces a character or swaps two neighbours. Extra words are lower-case
// ASCII; one longer than the longest formula word is never suggested. Empty
// when no candidate is that close.
std::vector<std::string_view> ClosestWords(std::u16string_view word, std::span<const std::string_view> extra_words = {});

// For a command the library answered with its unknown-formula text: the words
// that may have been meant by the word it did not know. That is the command's
// first word, whose candidates are the formula words, "help" and
// `extra_words` (a front end's own commands); or in "help WORD" the WORD, whose
// candidates are the formula words alone.
std::vector<std::string_view> SuggestionsForCommand(std::u16string_view command,
                                                    std::span<const std::string_view> extra_words = {});

}  // namespace kestrum
