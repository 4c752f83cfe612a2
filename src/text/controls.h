// Control characters, which a terminal acts on (moves the cursor, sets the
// title, answers back) and which a reader of lines may take for a line end:
// text from someone else shows each one but tab as '?'.
#pragma once

namespace kestrum {

inline constexpr char kMaskCharacter = '?';

// A C0 control other than tab, DEL, or a C1 control.
constexpr bool IsMaskedControl(char32_t code) { return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F); }

}  // namespace kestrum
