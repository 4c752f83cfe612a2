// Reading a value the way C's atof reads decimal text, without its locale.
#pragma once

#include <string_view>

namespace kestrum {

// Skips leading white space, then reads the longest prefix of the form
// [sign] digits [. digits] [e|E [sign] digits] with at least one mantissa digit,
// rounded to the nearest double; the rest of the text is ignored. Text without
// such a prefix (including "inf", "nan" and the hexadecimal part of "0x10")
// reads as 0. Out-of-range magnitudes read as infinity or zero.
double ReadNumber(std::string_view text);

}  // namespace kestrum
