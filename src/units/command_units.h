// A whole command with units: each value read for its row's quantity, "in
// UNIT" at the end for the result's unit, and the answer to the same command
// in SI. For the tool and the bindings alike; the library's entry point never
// reads units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "evaluator/dispatcher.h"
#include "evaluator/formula_entry.h"
#include "units/unit_reader.h"

namespace kestrum::units {

struct CommandWithUnits {
  enum class Outcome { Unchanged, Translated, Refused };
  Outcome outcome = Outcome::Unchanged;
  std::string si_command;   // Translated: the same command with SI numbers
  std::string error;        // Refused: what is wrong, for the user
  const FormulaEntry *row = nullptr;
  std::string result_unit;  // Translated: the unit the result is asked in, empty for the row's own
  ResultConversion conversion{};
};

// Reads the UTF-8 `command` (tokens between spaces and tabs). A command that
// is not a formula's, or has no unit and asks for none, is Unchanged, to be
// answered as it stands; `result_unit` is asked for when the command names none.
CommandWithUnits ReadCommandWithUnits(std::string_view command, std::string_view result_unit = {});

// A result as its row writes it (UTF-8), its first number converted into the
// unit asked for and that unit after it.
std::string ResultInUnit(const CommandWithUnits &command, const double *numbers);
double ConvertedResult(const CommandWithUnits &command, const double *numbers);

// Each value's name and unit and the result's label and unit (UTF-8):
// "current [A], resistance [\u03A9] \u2192 Voltage [V]".
std::string UnitsLine(const FormulaEntry &row);

// The answer to a command with units: the library's answer to the same
// command in SI (its evaluation, and its text in UTF-8), with a result in the
// unit asked for; or, `refused`, what is wrong with a value or the unit.
struct AnswerWithUnits {
  bool refused = false;
  Evaluation evaluation{};
  std::string text;     // UTF-8
  std::string unit;     // a result's unit: the one asked for, or the row's SI unit
  double value = 0;     // a result's first number, in `unit`
};
AnswerWithUnits AnswerCommandWithUnits(std::string_view command, std::string_view result_unit = {});

}  // namespace kestrum::units
