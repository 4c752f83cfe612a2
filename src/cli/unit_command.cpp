/*
 * Keeps two file-wide settings, whether values are read with units and the unit asked for results,
 * and hands commands on to the units reader and the catalogue as UTF-8. ReadUnitCommand does not
 * look at the switch itself; that is left to its caller.
 */
#include "cli/unit_command.h"

#include "evaluator/formula_catalogue.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

// Written before any answer, and at the prompt between answers; only read while answering.
constinit bool UnitsOn = false;
std::string ResultUnit;

}  // namespace

void SetUnitsReading(bool on, std::string_view result_unit) {
  UnitsOn = on;
  ResultUnit.assign(result_unit);
}

bool UnitsReadingInUse() { return UnitsOn; }

units::CommandWithUnits ReadUnitCommand(const CommandText &command, CommandText &translated) {
  units::CommandWithUnits read = units::ReadCommandWithUnits(Utf16ToUtf8(command.text()), ResultUnit);
  // For any other outcome `translated` keeps what it held.
  if (read.outcome == units::CommandWithUnits::Outcome::Translated) DecodeCommand(read.si_command, translated);
  return read;
}

std::string HelpUnitsLine(const CommandText &command) {
  std::u16string_view rest = command.text();
  if (!IsWord(NextToken(rest), "help")) return {};
  const std::string word = Utf16ToUtf8(NextToken(rest));
  const FormulaEntry *row = FindFormula(word);
  // A further word after the formula gives an empty line.
  if (row == nullptr || !NextToken(rest).empty()) return {};
  return units::UnitsLine(*row);
}

}  // namespace kestrum::cli
