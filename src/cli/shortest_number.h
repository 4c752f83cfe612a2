// A double as the shortest decimal text that reads back as the same double.
#pragma once

#include <string_view>

namespace kestrum::cli {

// Room for any double's shortest text ("-2.2250738585072014e-308").
inline constexpr int kShortestNumberSize = 32;

// `value` in the shortest form std::to_chars gives ("100", "0.4", "1e-10"),
// written into `out`; infinities as "inf" and "-inf", NaN as "nan" or "-nan".
std::string_view ShortestNumber(double value, char (&out)[kShortestNumberSize]);

}  // namespace kestrum::cli
