/*
 * Rebuilds a command token by token as UTF-8, putting the last result's digits where its word
 * stands, then decodes it into the caller's CommandText. That output is written only when the
 * outcome is Replaced.
 */
#include "cli/last_result_word.h"

#include <cmath>
#include <string>

#include "cli/shortest_number.h"
#include "text/utf8.h"

namespace kestrum::cli {

LastResultUse ReplaceLastResultWord(const CommandText &command, bool has_last, double last, CommandText &replaced) {
  std::u16string_view rest = command.text();
  std::u16string_view token = NextToken(rest);
  // The first token is copied unchecked, so the word is never replaced there.
  std::string text = Utf16ToUtf8(token);
  bool found = false;
  char number[kShortestNumberSize];
  while (!(token = NextToken(rest)).empty()) {
    text.push_back(' ');
    if (!IsWord(token, kLastResultWord)) {
      text += Utf16ToUtf8(token);
      continue;
    }
    if (!has_last) return LastResultUse::NoResult;
    if (std::isnan(last)) return LastResultUse::NotANumber;
    found = true;
    // 1e999 exceeds a double's range, so it stands for infinity in number form.
    text += std::isinf(last) ? (last > 0 ? "1e999" : "-1e999") : ShortestNumber(last, number);
  }
  if (!found) return LastResultUse::None;
  DecodeCommand(text, replaced);
  return LastResultUse::Replaced;
}

// Meant for the two failures: anything but NoResult gets the nan text.
std::string_view LastResultProblem(LastResultUse use) {
  return use == LastResultUse::NoResult ? "No result yet for ans to stand for"
                                        : "The last result is not a number (nan): ans cannot stand for it";
}

}  // namespace kestrum::cli
