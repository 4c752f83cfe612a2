#include "cli/unit_command.h"

#include <vector>

#include "cli/result_fields.h"
#include "evaluator/formula_catalogue.h"
#include "evaluator/result_writer.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

// Written before any answer, and at the prompt between answers; only read while answering.
constinit bool UnitsOn = false;
constinit std::string_view ResultUnit{};
std::string ResultUnitText;

std::vector<std::string> Tokens(std::u16string_view rest) {
  std::vector<std::string> tokens;
  for (std::u16string_view token = NextToken(rest); !token.empty(); token = NextToken(rest))
    tokens.push_back(Utf16ToUtf8(token));
  return tokens;
}

}  // namespace

void SetUnitsReading(bool on, std::string_view result_unit) {
  UnitsOn = on;
  ResultUnitText.assign(result_unit);
  ResultUnit = ResultUnitText;
}

bool UnitsReadingInUse() { return UnitsOn; }

UnitCommand ReadUnitCommand(const CommandText &command, CommandText &translated) {
  UnitCommand read;
  std::vector<std::string> tokens = Tokens(command.text());
  if (tokens.empty() || tokens.front() == "help") return read;
  const FormulaEntry *row = FindFormula(tokens.front());
  if (row == nullptr) return read;  // the library answers it as it is
  read.row = row;
  std::string unit(ResultUnit);
  if (tokens.size() >= 3 && tokens[tokens.size() - 2] == "in") {
    unit = tokens.back();
    tokens.resize(tokens.size() - 2);
  }
  bool changed = !unit.empty();
  const std::size_t values = std::min<std::size_t>(tokens.size() - 1, std::size_t(row->arity));
  for (std::size_t i = 0; i < values; ++i) {
    const units::ValueReading value = units::ReadValue(tokens[i + 1], row->quantities.values[i], row->name);
    if (value.outcome == units::ValueReading::Outcome::Refused) {
      read.outcome = UnitCommand::Outcome::Refused;
      read.error = value.error;
      return read;
    }
    if (value.outcome == units::ValueReading::Outcome::Value) {
      tokens[i + 1] = units::NumberText(value.value);
      changed = true;
    }
  }
  if (!changed) return read;
  if (!unit.empty()) {
    read.conversion = units::ConvertResult(row->quantities.result, unit, row->name);
    if (!read.conversion.ok) {
      read.outcome = UnitCommand::Outcome::Refused;
      read.error = read.conversion.error;
      return read;
    }
  }
  std::string text;
  for (const std::string &token : tokens) text.append(text.empty() ? "" : " ").append(token);
  DecodeCommand(text, translated);
  read.outcome = UnitCommand::Outcome::Translated;
  read.result_unit = unit;
  return read;
}

std::string ResultInUnit(const UnitCommand &command, const double *numbers) {
  // The row's own text up to and with its first number, that number converted.
  ResultLayout layout = command.row->layout;
  std::size_t first_number = layout.first_piece;
  while (first_number < layout.piece_count && !layout.pieces[first_number].number) ++first_number;
  layout.piece_count = first_number + 1;
  layout.number_count = 1;
  const double converted = units::ApplyConversion(numbers[0], command.conversion);
  char text[kResultBufferSize];
  const std::size_t length = WriteResult(text, layout, &converted);
  std::string line;
  AppendWindows1252AsUtf8(std::string_view(text, length), line);
  if (command.result_unit != "1") line.append(" ").append(command.result_unit);
  return line;
}

std::string HelpUnitsLine(const CommandText &command) {
  const std::vector<std::string> tokens = Tokens(command.text());
  if (tokens.size() != 2 || tokens.front() != "help") return {};
  const FormulaEntry *row = FindFormula(tokens[1]);
  if (row == nullptr) return {};
  std::string line;
  std::string_view names = row->values;
  for (std::size_t i = 0; i < row->quantities.count; ++i) {
    const std::size_t space = names.find(' ');
    line.append(i > 0 ? ", " : "").append(names.substr(0, space)).append(" [");
    line.append(row->quantities.values[i].unit).append("]");
    names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
  }
  line.append(" \u2192 ");
  AppendWindows1252AsUtf8(FieldsOf(*row).numbers[0].label, line);
  line.append(" [").append(row->quantities.result.unit).append("]");
  return line;
}

}  // namespace kestrum::cli
