// Conversion between the host's UTF-16 text and the Windows-1252 narrow text
// that commands and answers are evaluated in. Neither direction allocates.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum {

struct NarrowCharacter {
  char byte;
  unsigned units;  // of UTF-16 it took: two for a surrogate pair, else one
};

// The narrow byte of the character at `wide`, which is not the terminator.
NarrowCharacter ToWindows1252(const char16_t *wide);

// Converts `narrow` into `wide` (room for narrow.size() + 1) and terminates it.
void Windows1252ToUtf16(std::string_view narrow, char16_t *wide);

}  // namespace kestrum
