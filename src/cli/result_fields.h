// What a result's text is made of, as its row's format has it: each number's
// label and unit ("Voltage = %.6f V": the label Voltage, the unit V). The
// units are the row's text as it stands, '?' included where the text has one;
// this is the one place that says what a result's unit is.
#pragma once

#include <string>

#include "evaluator/dispatcher.h"
#include "evaluator/formula_entry.h"

namespace kestrum::cli {

struct ResultField {
  std::string label;  // Windows-1252, as the row's texts
  std::string unit;   // Windows-1252; empty for a number without one
};

struct ResultFields {
  ResultField numbers[kMaxResultNumbers];
  std::size_t count;
};

// The label is the text before the first number, without its " = "; a second
// number (carnot_eff's per cent) is the same quantity, so it has that label
// too. A number's unit is the text after it up to the next number, without
// spaces at its ends or a bracket around a number ("Carnot Efficiency =
// %.6f (%.2f%%)": the units "" and "%").
ResultFields FieldsOf(const FormulaEntry &row);

}  // namespace kestrum::cli
