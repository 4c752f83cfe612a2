// Conversion between the host's UTF-16 text and the Windows-1252 narrow text
// that commands and answers are evaluated in. Neither direction allocates.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum {

// The narrow byte of the character at `wide`, which is not the terminator, and
// moves `wide` past it: two units for a surrogate pair, else one.
char NarrowCharacter(const char16_t *&wide);

// Converts `narrow` into `wide` (room for narrow.size() + 1) and terminates it.
void Windows1252ToUtf16(std::string_view narrow, char16_t *wide);

}  // namespace kestrum
