// A result format taken apart once, when the catalogue is built: the texts
// around its conversions, so that writing a result never scans the format.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "text/windows1252.h"

namespace kestrum {

enum class Conversion { Fixed6, Scientific6, Fixed2 };

struct ResultLayout {
  struct Piece {
    std::string_view text;  // written as it stands, when not a number
    bool number;
    Conversion conversion;
  };
  static constexpr std::size_t kMaxPieces = 8;
  Piece pieces[kMaxPieces];
  std::size_t piece_count;
  // The text before the first number, when it fits here, padded with zeros:
  // copied in one fixed-size move, and pieces[first_piece] follows it. Kept
  // both as it stands and widened to UTF-16.
  static constexpr std::size_t kLeadCapacity = 32;
  char lead[kLeadCapacity];
  char16_t wide_lead[kLeadCapacity];
  template <typename Char>
  constexpr const Char *Lead() const {
    if constexpr (std::is_same_v<Char, char>)
      return lead;
    else
      return wide_lead;
  }
  std::size_t lead_size;
  std::size_t first_piece;
  std::size_t number_count;
  bool complete;  // false when the format needs more pieces than a layout holds
  bool known_directives;  // false when the format holds a '%' other than the conversions below
};

// Splits a format of the conversions %.6f, %.6e and %.2f and the literal %%.
// Any other directive is marked unknown (and read as %.6f): a catalogue row
// with one does not compile (evaluator/formula_entry.h).
constexpr ResultLayout SplitFormat(std::string_view format) {
  ResultLayout layout{};
  layout.complete = true;
  layout.known_directives = true;
  auto add = [&layout](ResultLayout::Piece piece) {
    if (!piece.number && piece.text.empty()) return;
    if (layout.piece_count == ResultLayout::kMaxPieces) {
      layout.complete = false;
      return;
    }
    layout.pieces[layout.piece_count++] = piece;
    if (piece.number) ++layout.number_count;
  };
  std::size_t text_start = 0;
  for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
    const std::string_view directive = format.substr(at, 4);
    if (directive.starts_with("%%")) {  // the text runs on to the first '%' and resumes after the second
      add({format.substr(text_start, at + 1 - text_start), false, {}});
      at += 2;
      text_start = at;
      continue;
    }
    add({format.substr(text_start, at - text_start), false, {}});
    if (directive != "%.6f" && directive != "%.6e" && directive != "%.2f") layout.known_directives = false;
    add({{},
         true,
         directive == "%.6e"   ? Conversion::Scientific6
         : directive == "%.2f" ? Conversion::Fixed2
                               : Conversion::Fixed6});
    at += directive.size();
    text_start = at;
  }
  add({format.substr(text_start), false, {}});
  const ResultLayout::Piece &first = layout.pieces[0];
  if (layout.piece_count > 0 && !first.number && first.text.size() <= ResultLayout::kLeadCapacity) {
    for (std::size_t i = 0; i < first.text.size(); ++i) {
      layout.lead[i] = first.text[i];
      layout.wide_lead[i] = FromWindows1252(static_cast<unsigned char>(first.text[i]));
    }
    layout.lead_size = first.text.size();
    layout.first_piece = 1;
  }
  return layout;
}

}  // namespace kestrum
