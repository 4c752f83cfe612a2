// The nearest double to a decimal magnitude too long or too far from 1 for
// Clinger's fast path, by the Eisel-Lemire method: the decimal's first 19
// digits times a 128-bit approximation of its power of ten, with no big
// numbers. It gives the same bits as from_chars at a small fraction of the
// cost on every target, where a C++ library's own reader may take the long
// road (WebAssembly's libc++ computes every subnormal with a decimal of up to
// 800 digits).
#pragma once

namespace kestrum {

// The value of the exponent part at `cursor`, e|E [sign] digits, saturated far
// beyond any double's range; 0 when there is none (no digits, none at all).
constexpr long long ReadExponentPart(const char *cursor, const char *end) {
  if (cursor == end || (*cursor != 'e' && *cursor != 'E')) return 0;
  const char *at = cursor + 1;
  const bool negative = at < end && *at == '-';
  if (at < end && (*at == '-' || *at == '+')) ++at;
  long long written = 0;
  for (; at < end && *at >= '0' && *at <= '9'; ++at) written = written < 100000 ? written * 10 + (*at - '0') : written;
  return negative ? -written : written;
}

// The nearest double, ties to even, to the magnitude at `cursor`, which starts
// with a mantissa digit or a point and a digit: digits [. digits] [e|E [sign]
// digits], the rest ignored; out of range, infinity or zero. False, leaving
// `magnitude` alone, in the rare cases the method cannot decide (more than 19
// significant digits whose cut changes the rounding), for an exact reader.
bool ReadNearestDouble(const char *cursor, const char *end, double &magnitude);

}  // namespace kestrum
