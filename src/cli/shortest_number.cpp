#include "cli/shortest_number.h"

#include <charconv>
#include <iterator>

namespace kestrum::cli {

std::string_view ShortestNumber(double value, char (&out)[kShortestNumberSize]) {
  // Without a precision, to_chars gives the shortest round-trip text, in
  // whichever of fixed and scientific notation is shorter.
  const std::to_chars_result written = std::to_chars(std::begin(out), std::end(out), value);
  return {out, static_cast<std::size_t>(written.ptr - out)};
}

}  // namespace kestrum::cli
