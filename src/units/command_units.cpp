/*
 * Turns a typed command whose values carry units into the same command in plain SI numbers,
 * evaluates that, and expresses the answer in the unit asked for. The reading step records the
 * formula's row, the rewritten text and the conversion in one struct, on which the later steps
 * rely. The conversion is checked before anything is evaluated, so a wrong unit is refused without
 * a calculation. A command that needs no translation goes to the evaluator in the user's own
 * words.
 */
#include "units/command_units.h"

#include <algorithm>
#include <vector>

#include "evaluator/formula_catalogue.h"
#include "evaluator/result_writer.h"
#include "text/utf16.h"
#include "text/utf8.h"
#include "text/windows1252.h"

namespace kestrum::units {

namespace {

// The tokens are views into the command's own characters, so they must not outlive it.
std::vector<std::string_view> Tokens(std::string_view rest) {
  std::vector<std::string_view> tokens;
  for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest)) tokens.push_back(token);
  return tokens;
}

// The row's label: the text before its first number, without " = " (UTF-8).
std::string Label(const FormulaEntry &row) {
  std::string_view lead(row.layout.lead, row.layout.lead_size);
  if (lead.ends_with(" = ")) lead.remove_suffix(3);
  std::string label;
  AppendWindows1252AsUtf8(lead, label);
  return label;
}

}  // namespace

CommandWithUnits ReadCommandWithUnits(std::string_view command, std::string_view result_unit) {
  CommandWithUnits read;
  std::vector<std::string_view> tokens = Tokens(command);
  if (tokens.empty()) return read;
  const FormulaEntry *row = FindFormula(tokens.front());
  if (row == nullptr) return read;  // the library answers it as it stands
  read.row = row;
  std::string_view unit = result_unit;
  // Three tokens at least, so that the formula's name is never taken for the "in". A unit named
  // here replaces `result_unit`.
  if (tokens.size() >= 3 && tokens[tokens.size() - 2] == "in") {
    unit = tokens.back();
    tokens.resize(tokens.size() - 2);
  }
  std::vector<std::string> texts(tokens.begin(), tokens.end());
  bool changed = !unit.empty();
  // Tokens beyond the row's arity, or too few of them, stay as typed for the evaluator to judge.
  // `tokens` still holds the formula's name, so the subtraction cannot wrap.
  const std::size_t values = std::min<std::size_t>(tokens.size() - 1, std::size_t(row->arity));
  for (std::size_t i = 0; i < values; ++i) {
    const ValueReading value = ReadValue(tokens[i + 1], row->quantities.values[i], row->name);
    if (value.outcome == ValueReading::Outcome::Refused) {
      read.outcome = CommandWithUnits::Outcome::Refused;
      read.error = value.error;
      return read;
    }
    if (value.outcome == ValueReading::Outcome::Value) {
      // Only a value with a unit is rewritten; a bare number keeps the user's spelling. For a
      // quantity in A, "f 5mA 20" becomes "f 0.005 20".
      texts[i + 1] = NumberText(value.value);
      changed = true;
    }
  }
  if (!changed) return read;
  if (!unit.empty()) {
    read.conversion = ConvertResult(row->quantities.result, unit, row->name);
    if (!read.conversion.ok) {
      read.outcome = CommandWithUnits::Outcome::Refused;
      read.error = read.conversion.error;
      return read;
    }
  }
  for (const std::string &text : texts) read.si_command.append(read.si_command.empty() ? "" : " ").append(text);
  read.outcome = CommandWithUnits::Outcome::Translated;
  read.result_unit = unit;
  return read;
}

double ConvertedResult(const CommandWithUnits &command, const double *numbers) {
  return ApplyConversion(numbers[0], command.conversion);
}

std::string ResultInUnit(const CommandWithUnits &command, const double *numbers) {
  // The row's own text up to and with its first number, that number converted.
  ResultLayout layout = command.row->layout;
  std::size_t first_number = layout.first_piece;
  while (first_number < layout.piece_count && !layout.pieces[first_number].number) ++first_number;
  // Pieces after the first number are cut off and the count of numbers drops to one, because
  // `converted` is a single double and WriteResult gets no other number to read.
  layout.piece_count = first_number + 1;
  layout.number_count = 1;
  const double converted = ConvertedResult(command, numbers);
  char text[kResultBufferSize];
  const std::size_t length = WriteResult(text, layout, &converted);
  std::string line;
  AppendWindows1252AsUtf8(std::string_view(text, length), line);
  if (command.result_unit != "1") line.append(" ").append(command.result_unit);
  return line;
}

std::string UnitsLine(const FormulaEntry &row) {
  std::string line;
  std::string_view names = row.values;
  for (std::size_t i = 0; i < row.quantities.count; ++i) {
    // The names stand in one string, separated by a space. The last one has no space after it, and
    // then the whole rest is taken.
    const std::size_t space = names.find(' ');
    line.append(i > 0 ? ", " : "").append(names.substr(0, space)).append(" [");
    line.append(row.quantities.values[i].unit).append("]");
    names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
  }
  return line.append(" \u2192 ").append(Label(row)).append(" [").append(row.quantities.result.unit).append("]");
}

AnswerWithUnits AnswerCommandWithUnits(std::string_view command, std::string_view result_unit) {
  AnswerWithUnits answer;
  const CommandWithUnits read = ReadCommandWithUnits(command, result_unit);
  if (read.outcome == CommandWithUnits::Outcome::Refused) {
    answer.refused = true;
    answer.text = read.error;
    return answer;
  }
  // The command as the library reads it: narrowed to Windows-1252, as the entry point narrows.
  const std::string_view si =
      read.outcome == CommandWithUnits::Outcome::Translated ? std::string_view(read.si_command) : command;
  std::string narrow;
  Utf8Decoder decoder;
  char32_t decoded[2];
  // A NUL goes through U+FFFD, which the code page lacks, and so arrives as '?' instead of as a
  // zero byte.
  const auto add = [&narrow](char32_t code) { narrow.push_back(ToWindows1252(code == 0 ? kReplacementCharacter : code)); };
  // Decoding stops once the text is over the limit, not at it, so an overlong command still
  // reaches the evaluator as overlong.
  for (std::size_t i = 0; i < si.size() && narrow.size() <= kLongestCommand; ++i)
    for (int k = 0, n = decoder.Feed(static_cast<unsigned char>(si[i]), decoded); k < n; ++k) add(decoded[k]);
  if (char32_t last; narrow.size() <= kLongestCommand && decoder.Finish(last) == 1) add(last);
  EvaluationStorage storage;
  char result[kResultBufferSize];
  answer.evaluation = EvaluateCommand(narrow, result, storage);
  // A unit is recorded only for a translated command, so the conversion used here has been
  // checked.
  if (answer.evaluation.kind == AnswerKind::Result && !read.result_unit.empty()) {
    answer.text = ResultInUnit(read, storage.numbers);
    answer.value = ConvertedResult(read, storage.numbers);
    answer.unit = read.result_unit;
    return answer;
  }
  AppendWindows1252AsUtf8(std::string_view(result, answer.evaluation.length), answer.text);
  if (answer.evaluation.kind == AnswerKind::Result) {
    answer.value = storage.numbers[0];
    answer.unit = answer.evaluation.row->quantities.result.unit;
  }
  return answer;
}

}  // namespace kestrum::units
