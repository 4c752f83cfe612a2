#include "evaluator/result_writer.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "evaluator/decimal_notation.h"

namespace kestrum {

template <typename Char>
BoundedText<Char> &BoundedText<Char>::Append(double value, Conversion conversion) {
  if (overflowed_) return *this;
  // printf prints every NaN as "nan": the sign bit of a NaN differs between
  // processors, so it is not shown.
  if (std::isnan(value)) return Append("nan");
  Char *const end = conversion == Conversion::Scientific6 ? ToScientific6(cursor_, limit_, value)
                     : conversion == Conversion::Fixed2    ? ToFixed2(cursor_, limit_, value)
                                                           : ToFixed6(cursor_, limit_, value);
  if (end != nullptr)
    cursor_ = end;
  else
    overflowed_ = true;
  return *this;
}

template class BoundedText<char>;
template class BoundedText<char16_t>;

namespace {

// Writes the layout's pieces from `first` with its numbers; returns false when
// they do not fit.
template <typename Char>
bool Render(BoundedText<Char> &text, const ResultLayout &layout, std::size_t first, const double *numbers,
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
template <typename Char>
[[gnu::flatten]] std::size_t WriteResult(Char (&result)[kResultBufferSize], const ResultLayout &layout,
                                         const double *numbers) {
  static_assert(ResultLayout::kLeadCapacity < kResultBufferSize);
  std::memcpy(result, layout.Lead<Char>(), ResultLayout::kLeadCapacity * sizeof(Char));
  BoundedText<Char> text(result, std::size(result), layout.lead_size);
  if (Render(text, layout, layout.first_piece, numbers, false)) return text.Finish();
  BoundedText<Char> scientific(result, std::size(result), layout.lead_size);
  Render(scientific, layout, layout.first_piece, numbers, true);
  return scientific.Finish();
}

template std::size_t WriteResult(char (&)[kResultBufferSize], const ResultLayout &, const double *);
template std::size_t WriteResult(char16_t (&)[kResultBufferSize], const ResultLayout &, const double *);

}  // namespace kestrum
