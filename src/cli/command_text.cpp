/*
 * Fills a CommandText from UTF-8 input and examines UTF-16 text in place, without copying it.
 */
#include "cli/command_text.h"

#include "text/ascii.h"
#include "text/utf8.h"

namespace kestrum::cli {

void DecodeCommand(std::string_view utf8, CommandText &command) {
  command.Clear();
  Utf8Decoder decoder;
  char32_t decoded[2];
  for (char byte : utf8) {
    const int count = decoder.Feed(static_cast<unsigned char>(byte), decoded);
    for (int i = 0; i < count; ++i) command.Append(decoded[i]);
  }
  // Input that ends inside a multi-byte sequence leaves it pending in the decoder; without this
  // call it would vanish silently.
  if (decoder.Finish(decoded[0]) != 0) command.Append(decoded[0]);
}

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsSpaceOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpaceOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// The length check keeps both indexes in range; case counts.
bool IsWord(std::u16string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (text[i] != static_cast<unsigned char>(word[i])) return false;
  return true;
}

}  // namespace kestrum::cli
