// Conversion between the host's UTF-16 text and the Windows-1252 narrow text
// that commands and answers are evaluated in. Neither direction allocates.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum {

// Converts the null-terminated `wide` into `narrow`, one byte per character (a
// surrogate pair is one character). A character outside Windows-1252 becomes
// '?'. Returns the narrow length, or `capacity` when the text needs `capacity`
// bytes or more, in which case `narrow` holds only its beginning.
std::size_t Utf16ToWindows1252(const char16_t *wide, char *narrow, std::size_t capacity);

// Converts `narrow` into `wide` (room for narrow.size() + 1) and terminates it.
void Windows1252ToUtf16(std::string_view narrow, char16_t *wide);

}  // namespace kestrum
