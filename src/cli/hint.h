// "Did you mean 'velocity'?" for a word the library does not know.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrum::cli {

// The hint naming `words`: "Did you mean 'a'?", "Did you mean 'a' or 'b'?",
// "Did you mean 'a', 'b' or 'c'?". Empty when there are none.
std::string DidYouMean(std::span<const std::string_view> words);

}  // namespace kestrum::cli
