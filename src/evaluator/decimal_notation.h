// %.6f, %.2f and %.6e written straight from a double's bits: the exact product
// or quotient of its mantissa and a power of ten, rounded half to even as printf
// rounds, then printed two digits at a time. Several times cheaper than
// std::to_chars, which serves the magnitudes these do not cover.
#pragma once

#include <charconv>

namespace kestrum {

// As std::to_chars(first, last, value, std::chars_format::fixed, precision), for
// a precision of 0 to 6.
std::to_chars_result ToFixed(char *first, char *last, double value, int precision);

// As std::to_chars(first, last, value, std::chars_format::scientific, 6).
std::to_chars_result ToScientific6(char *first, char *last, double value);

}  // namespace kestrum
