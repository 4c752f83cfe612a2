// Text shown to the user as it is safe on a terminal. A command file from
// someone else, a file name or an option may hold control characters that a
// terminal would act on (move the cursor, set the title, answer back); every
// one but tab is shown as '?', as invalid UTF-8 is.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum::cli {

inline constexpr char kMaskCharacter = '?';

// A C0 control other than tab, DEL, or a C1 control.
constexpr bool IsMaskedControl(char32_t code) { return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F); }

// Writes the Windows-1252 `narrow` as UTF-8 into `out`, which has room for
// kMaxUtf8PerWindows1252 bytes a character, each byte that stands for a masked
// control as '?'. Returns the number of bytes written.
std::size_t ShowWindows1252AsUtf8(std::string_view narrow, char *out);

// Whether the UTF-8 `text` is printable ASCII (or tab) throughout, and so shown as it is.
bool IsPlainAscii(std::string_view text);
// Writes the UTF-8 `text` into `out`, which has room for text.size() bytes,
// with each masked control and each invalid sequence as '?'. Returns the
// number of bytes written.
std::size_t MaskUtf8(std::string_view text, char *out);

}  // namespace kestrum::cli
