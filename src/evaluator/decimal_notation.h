// %.6f, %.2f and %.6e written straight from a double's bits: the exact product
// or quotient of its mantissa and a power of ten, rounded half to even as printf
// rounds, then printed two digits at a time, as char or as UTF-16. Several times
// cheaper than std::to_chars, which serves the magnitudes these do not cover.
#pragma once

namespace kestrum {

// As std::to_chars(first, last, value, std::chars_format::fixed, precision), for
// a precision of 0 to 6: returns the end of the text written, or null when it
// does not fit.
template <typename Char>
Char *ToFixed(Char *first, Char *last, double value, int precision);
// The same for the precisions of the result formats, %.6f and %.2f.
template <typename Char>
Char *ToFixed6(Char *first, Char *last, double value);
template <typename Char>
Char *ToFixed2(Char *first, Char *last, double value);

// As std::to_chars(first, last, value, std::chars_format::scientific, 6).
template <typename Char>
Char *ToScientific6(Char *first, Char *last, double value);

extern template char *ToFixed(char *, char *, double, int);
extern template char16_t *ToFixed(char16_t *, char16_t *, double, int);
extern template char *ToFixed6(char *, char *, double);
extern template char16_t *ToFixed6(char16_t *, char16_t *, double);
extern template char *ToFixed2(char *, char *, double);
extern template char16_t *ToFixed2(char16_t *, char16_t *, double);
extern template char *ToScientific6(char *, char *, double);
extern template char16_t *ToScientific6(char16_t *, char16_t *, double);

}  // namespace kestrum
