/*
 * Builds the question in one pass, choosing each separator by position.
 */
#include "cli/hint.h"

namespace kestrum::cli {

std::string DidYouMean(std::span<const std::string_view> words) {
  if (words.empty()) return {};
  std::string hint = "Did you mean ";
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Of three words, the second follows a comma, the third "or".
    if (i > 0) hint += i + 1 == words.size() ? " or " : ", ";
    hint.append("'").append(words[i]).append("'");
  }
  return hint + "?";
}

}  // namespace kestrum::cli
