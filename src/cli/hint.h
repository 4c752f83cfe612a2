// "Did you mean 'velocity'?" for a word the library does not know.
#pragma once

#include <string_view>

namespace kestrum::cli {

// The catalogue word closest to `word`: the one with the fewest edits from it,
// ASCII case ignored, where an edit inserts, deletes or replaces a character or
// swaps two neighbours, and at most two edits are allowed; catalogue order
// breaks ties. Empty when no word is that close.
std::string_view ClosestFormulaWord(std::u16string_view word);

// The word of `command` that the library did not know: the formula word, or
// for "help WORD" the WORD.
std::u16string_view UnknownWord(std::u16string_view command);

}  // namespace kestrum::cli
