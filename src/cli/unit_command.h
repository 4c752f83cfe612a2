// Commands with units (--units): each value may carry a unit ("ohms_v 2mA
// 50k\u03A9"), read for its row's quantity and given to the library as the
// SI number; "in UNIT" at the end, or --to UNIT, asks for the result in UNIT.
#pragma once

#include <string>
#include <string_view>

#include "cli/command_text.h"
#include "evaluator/formula_entry.h"
#include "units/unit_reader.h"

namespace kestrum::cli {

// Whether values are read with units, and the unit results are written in
// (empty: each row's SI unit). Set before the first answer (and at the prompt,
// by "units on" and "units off").
void SetUnitsReading(bool on, std::string_view result_unit = {});
bool UnitsReadingInUse();

struct UnitCommand {
  enum class Outcome { Unchanged, Translated, Refused };
  Outcome outcome = Outcome::Unchanged;
  std::string error;  // Refused: what is wrong, for the user
  const FormulaEntry *row = nullptr;
  std::string result_unit;  // Translated: the unit asked for, empty for the row's own
  units::ResultConversion conversion{};
};

// Reads `command`'s values with units. A command that is not a formula's, or
// has no unit and asks for none, is Unchanged; one whose units are all read
// is Translated into `translated`.
UnitCommand ReadUnitCommand(const CommandText &command, CommandText &translated);

// A result as its row writes it, with its first number converted into the
// unit asked for and that unit after it (UTF-8).
std::string ResultInUnit(const UnitCommand &command, const double *numbers);

// For "help WORD" of a formula, the units of its values and result:
// "current [A], resistance [\u03A9] \u2192 Voltage [V]"; empty for any other command.
std::string HelpUnitsLine(const CommandText &command);

}  // namespace kestrum::cli
