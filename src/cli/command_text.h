// One command as the library is given it: UTF-16, null-terminated, of bounded
// size whatever the length of the line it came from; and the same command in
// the evaluator's narrow text, which the tool answers from directly.
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "evaluator/command_parser.h"
#include "text/ascii.h"
#include "text/utf16.h"
#include "text/windows1252.h"

namespace kestrum::cli {

class CommandText {
 public:
  // The library refuses any command over 255 narrow characters as too long, so
  // the first 256 characters give the same answer as the whole line would.
  static constexpr std::size_t kKeptCharacters = 256;

  void Clear() {
    size_ = 0;
    characters_ = 0;
    first_visible_ = 0;
    units_[0] = 0;
  }

  // Appends one character; past the kept ones it only counts for IsBlank and
  // IsComment. NUL cannot stand in a null-terminated command: it is replaced.
  void Append(char32_t code) {
    if (code == 0) code = kReplacementCharacter;
    if (first_visible_ == 0 && !IsSpaceOrTab(code)) first_visible_ = code;
    if (characters_ == kKeptCharacters) return;
    narrow_[characters_++] = ToWindows1252(code);
    size_ += static_cast<std::size_t>(EncodeUtf16(code, units_ + size_));
    units_[size_] = 0;
  }

  // Appends characters below 0x80, none of them NUL, as Append would one by one.
  void AppendAscii(std::string_view run) {
    if (first_visible_ == 0) {
      for (const char c : run) {
        if (!IsSpaceOrTab(c)) {
          first_visible_ = static_cast<unsigned char>(c);
          break;
        }
      }
    }
    const std::size_t kept = run.size() < kKeptCharacters - characters_ ? run.size() : kKeptCharacters - characters_;
    std::memcpy(narrow_ + characters_, run.data(), kept);
    // Widened from the narrow copy sixteen at a time, past the run's end where
    // both arrays have room: a loop of fixed length the compiler vectorises.
    // What lies past the run (bytes of earlier lines) lands after the
    // terminator and is overwritten before it is ever read.
    const std::size_t whole_chunks = (kept + 15) / 16 * 16;
    if (characters_ + whole_chunks <= kKeptCharacters && size_ + whole_chunks < std::size(units_)) {
      for (std::size_t i = 0; i < whole_chunks; i += 16)
        for (std::size_t k = 0; k < 16; ++k)
          units_[size_ + i + k] = static_cast<unsigned char>(narrow_[characters_ + i + k]);
    } else {
      for (std::size_t i = 0; i < kept; ++i) units_[size_ + i] = static_cast<unsigned char>(run[i]);
    }
    size_ += kept;
    characters_ += kept;
    units_[size_] = 0;
  }

  const char16_t *c_str() const { return units_; }
  std::u16string_view text() const { return {units_, size_}; }
  // Windows-1252, one byte a character: what the library narrows text() to.
  std::string_view narrow() const { return {narrow_, characters_}; }
  // Nothing but spaces and tabs.
  bool IsBlank() const { return first_visible_ == 0; }
  // The first character that is not a space or tab is '#'.
  bool IsComment() const { return first_visible_ == '#'; }

 private:
  char16_t units_[2 * kKeptCharacters + 1] = {0};  // a character may take a surrogate pair
  char narrow_[kKeptCharacters] = {0};
  std::size_t size_ = 0;
  std::size_t characters_ = 0;
  char32_t first_visible_ = 0;
};

// Decodes the UTF-8 `utf8` as one command: a line end in it is a character
// like any other. Invalid bytes become U+FFFD.
void DecodeCommand(std::string_view utf8, CommandText &command);

// `text` without the spaces and tabs at either end.
std::u16string_view TrimBlanks(std::u16string_view text);

// Whether `text` is exactly the ASCII `word`.
bool IsWord(std::u16string_view text, std::string_view word);

}  // namespace kestrum::cli
