// Commands with units (--units): each value may carry a unit ("ohms_v 2mA
// 50k\u03A9"), read for its row's quantity and given to the library as the
// SI number; "in UNIT" at the end, or --to UNIT, asks for the result in UNIT.
#pragma once

#include <string>
#include <string_view>

#include "cli/command_text.h"
#include "units/command_units.h"

namespace kestrum::cli {

// Whether values are read with units, and the unit results are written in
// (empty: each row's SI unit). Set before the first answer (and at the prompt,
// by "units on" and "units off").
void SetUnitsReading(bool on, std::string_view result_unit = {});
bool UnitsReadingInUse();

// Reads `command`'s values with units; a Translated command is put into
// `translated`, as the library is to answer it.
units::CommandWithUnits ReadUnitCommand(const CommandText &command, CommandText &translated);

// For "help WORD" of a formula, the units of its values and result:
// "current [A], resistance [\u03A9] \u2192 Voltage [V]"; empty for any other command.
std::string HelpUnitsLine(const CommandText &command);

}  // namespace kestrum::cli
