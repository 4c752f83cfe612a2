#include "cli/result_fields.h"

#include <string_view>

namespace kestrum::cli {

namespace {

constexpr std::string_view kLabelEnd = " = ";

std::string_view WithoutSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ResultFields FieldsOf(const FormulaEntry &row) {
  const ResultLayout &layout = row.layout;
  ResultFields fields{};
  // The text before each number and after the last one, as the pieces give it.
  std::string texts[kMaxResultNumbers + 1];
  std::size_t number = 0;
  if (layout.first_piece > 0) texts[0].assign(layout.lead, layout.lead_size);
  for (std::size_t i = layout.first_piece; i < layout.piece_count; ++i) {
    const ResultLayout::Piece &piece = layout.pieces[i];
    if (piece.number) {
      if (++number == kMaxResultNumbers + 1) break;
    } else {
      texts[number].append(piece.text);
    }
  }
  fields.count = number < kMaxResultNumbers ? number : kMaxResultNumbers;
  std::string label = texts[0];
  if (label.ends_with(kLabelEnd)) label.resize(label.size() - kLabelEnd.size());
  for (std::size_t i = 0; i < fields.count; ++i) {
    std::string_view unit = WithoutSpaces(texts[i + 1]);
    // The bracket that opens around the next number, and the one that closes
    // around this one, are no part of a unit.
    if (i + 1 < fields.count && unit.ends_with('(')) unit = WithoutSpaces(unit.substr(0, unit.size() - 1));
    if (WithoutSpaces(texts[i]).ends_with('(') && unit.ends_with(')')) unit.remove_suffix(1);
    fields.numbers[i] = {label, std::string(unit)};
  }
  return fields;
}

}  // namespace kestrum::cli
