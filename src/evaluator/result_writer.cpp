#include "evaluator/result_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kestrum {

BoundedText &BoundedText::Append(std::string_view text) {
  if (overflowed_ || text.size() > std::size_t(limit_ - cursor_)) {
    overflowed_ = true;
  } else {
    std::memcpy(cursor_, text.data(), text.size());
    cursor_ += text.size();
  }
  return *this;
}

BoundedText &BoundedText::Append(double value, Conversion conversion) {
  if (overflowed_) return *this;
  // printf prints every NaN as "nan": the sign bit of a NaN differs between
  // processors, so it is not shown.
  if (std::isnan(value)) return Append("nan");
  const std::to_chars_result written =
      conversion == Conversion::Scientific6
          ? std::to_chars(cursor_, limit_, value, std::chars_format::scientific, 6)
          : std::to_chars(cursor_, limit_, value, std::chars_format::fixed, conversion == Conversion::Fixed2 ? 2 : 6);
  if (written.ec == std::errc{})
    cursor_ = written.ptr;
  else
    overflowed_ = true;
  return *this;
}

std::size_t BoundedText::Finish() {
  *cursor_ = '\0';
  return std::size_t(cursor_ - begin_);
}

namespace {

// Writes `format` with its conversions filled; returns false when it does not fit.
bool Render(BoundedText &text, std::string_view format, const double *numbers, bool scientific_only) {
  while (!format.empty()) {
    const std::size_t percent = format.find('%');
    text.Append(format.substr(0, percent));
    if (percent == std::string_view::npos) break;
    const std::string_view directive = format.substr(percent, 4);
    if (directive.starts_with("%%")) {
      text.Append("%");
      format.remove_prefix(percent + 2);
      continue;
    }
    Conversion conversion = directive == "%.6e" ? Conversion::Scientific6
                            : directive == "%.2f" ? Conversion::Fixed2
                                                  : Conversion::Fixed6;
    if (scientific_only) conversion = Conversion::Scientific6;
    text.Append(*numbers++, conversion);
    format.remove_prefix(percent + directive.size());
  }
  return !text.overflowed();
}

}  // namespace

std::size_t WriteResult(char (&result)[kResultBufferSize], std::string_view format, const double *numbers) {
  BoundedText text(result, sizeof result);
  if (Render(text, format, numbers, false)) return text.Finish();
  BoundedText scientific(result, sizeof result);
  Render(scientific, format, numbers, true);
  return scientific.Finish();
}

}  // namespace kestrum
