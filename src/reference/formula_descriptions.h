// The catalogue described for bindings: each formula row's words and texts in
// UTF-8, in catalogue order, so that a binding shows the rows themselves
// rather than a copy of them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kestrum {

struct FormulaDescription {
  std::string_view word;            // the command word
  std::string_view value_names;     // single spaces, command order
  std::size_t arity;                // the number of value names
  std::size_t result_count;         // numbers in the result: 2 where a second is derived, else 1
  std::string_view category;        // the listing heading without its colon: "WAVES & OPTICS"
  std::string_view listing_label;   // "Velocity (v = d/t)"
  std::string_view reference_line;  // "velocity distance time - Velocity (v = d/t)"
  std::string_view value_quantities;  // each value's quantity, '|' between: "distance|time"
  std::string_view value_units;       // each value's SI unit, single spaces: "m s"
  std::string_view result_quantity;   // "velocity"
  std::string_view result_unit;       // "m/s"; "1" for a plain number
};

// Every row, in catalogue order. Built on first use; the texts stay valid for
// the life of the program. Safe to call from several threads.
std::span<const FormulaDescription> FormulaDescriptions();

}  // namespace kestrum
