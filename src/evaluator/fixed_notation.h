// %.6f and %.2f written straight from a double's bits: the exact product of its
// mantissa and the power of ten, rounded half to even as printf rounds, then
// printed two digits at a time. Several times cheaper than std::to_chars, which
// serves the magnitudes this does not cover.
#pragma once

#include <charconv>

namespace kestrum {

// As std::to_chars(first, last, value, std::chars_format::fixed, precision), for
// a precision of 0 to 6.
std::to_chars_result ToFixed(char *first, char *last, double value, int precision);

}  // namespace kestrum
