#include "evaluator/result_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "evaluator/decimal_notation.h"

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
          ? ToScientific6(cursor_, limit_, value)
          : ToFixed(cursor_, limit_, value, conversion == Conversion::Fixed2 ? 2 : 6);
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

// Writes the layout's pieces from `first` with its numbers; returns false when
// they do not fit.
bool Render(BoundedText &text, const ResultLayout &layout, std::size_t first, const double *numbers,
            bool scientific_only) {
  for (std::size_t i = first; i < layout.piece_count; ++i) {
    const ResultLayout::Piece &piece = layout.pieces[i];
    if (piece.number)
      text.Append(*numbers++, scientific_only ? Conversion::Scientific6 : piece.conversion);
    else
      text.Append(piece.text);
  }
  return !text.overflowed();
}

}  // namespace

// Flattened: its appends, one per piece, cost more as calls than as code.
[[gnu::flatten]]
std::size_t WriteResult(char (&result)[kResultBufferSize], const ResultLayout &layout, const double *numbers) {
  static_assert(ResultLayout::kLeadCapacity < kResultBufferSize);
  std::memcpy(result, layout.lead, sizeof layout.lead);
  BoundedText text(result, sizeof result, layout.lead_size);
  if (Render(text, layout, layout.first_piece, numbers, false)) return text.Finish();
  BoundedText scientific(result, sizeof result, layout.lead_size);
  Render(scientific, layout, layout.first_piece, numbers, true);
  return scientific.Finish();
}

std::size_t WriteResult(char (&result)[kResultBufferSize], std::string_view format, const double *numbers) {
  return WriteResult(result, SplitFormat(format), numbers);
}

}  // namespace kestrum
