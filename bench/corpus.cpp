/*
 * Builds command texts by joining a catalogue row's name with a value for each of its value names,
 * and keeps the row and its category beside the text. The mixed corpus uses the typical values as
 * written, whereas the realistic commands vary them with a seeded generator, so one build gives
 * the same commands at each run. A value name found neither in the table nor among the hand-worked
 * answers aborts the program. Both corpora are built on first use and kept in static storage, so
 * the spans handed out stay valid while the benchmarks run.
 */
#include "corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "evaluator/command_parser.h"
#include "evaluator/formula_catalogue.h"
#include "../tests/library/answer_cases.h"

namespace kestrum::bench {

namespace {

// A value as people give each value name: its typical magnitude, and for a
// count (a quantum number, an order) a small whole number instead.
struct TypicalValue {
  std::string_view name;
  // A view, so its characters must outlive it: table entries point to literals, found ones into
  // the static deque of FromHandWorkedAnswers.
  std::string_view text;
  bool whole = false;
};

constexpr TypicalValue kTypicalValues[] = {
    {"acceleration", "9.81"}, {"alpha", "1.2e-5"}, {"angle", "6.28"}, {"angle_degrees", "30"},
    {"area", "2"}, {"capacitance", "1e-4"}, {"charge", "1e-6"}, {"charge1", "1e-6"}, {"charge2", "2e-6"}, {"cold_temp", "300"},
    {"current", "2"}, {"current_change", "5"}, {"decay_constant", "0.1"}, {"density", "1000"},
    {"depth", "10"}, {"distance", "100"}, {"fluid_density", "1000"}, {"focal_length", "0.1"},
    {"force", "20"}, {"frequency", "50"}, {"grating_spacing", "1e-6"}, {"heat", "4186"},
    {"height", "10"}, {"hot_temp", "500"}, {"image_distance", "0.15"}, {"inductance", "0.2"},
    {"initial_amount", "1000"}, {"k", "0.6"}, {"length", "10"}, {"mag_field", "0.5"},
    {"mass", "5"}, {"moles", "1"}, {"n1", "1"}, {"n2", "1.5"}, {"n_final", "2", true}, {"n_initial", "3", true},
    {"object_distance", "0.3"}, {"observer_vel", "10"}, {"order", "1", true}, {"period", "3.156e7"},
    {"photon_energy", "5e-19"}, {"pressure", "101325"}, {"quantum_number", "2", true}, {"radius", "0.5"},
    {"reactance", "40"}, {"resistance", "50"}, {"semi_major_axis", "1.496e11"}, {"source_freq", "440"},
    {"source_vel", "30"}, {"spring_constant", "200"}, {"temp_change", "10"}, {"temp_diff", "20"},
    {"temperature", "300"}, {"thickness", "0.05"}, {"time", "5"}, {"velocity", "20"},
    {"velocity_change", "20"}, {"viscosity", "0.001"}, {"voltage", "12"}, {"volume", "0.0224"},
    {"wavelength", "5.5e-7"}, {"work_done", "1000"}, {"work_function", "3.2e-19"},
};

// The views need not end in a null character, hence the explicit lengths. [[noreturn]] lets
// TypicalFor end without a return value.
[[noreturn]] void Fail(std::string_view why, std::string_view what) {
  std::fprintf(stderr, "corpus: %.*s: \"%.*s\"\n", int(why.size()), why.data(), int(what.size()), what.data());
  std::abort();
}

// Compares addresses, not contents, so `row` must point at the entry inside kCategories; a copy of
// it would not be found and would yield 0, the index of the first category.
std::size_t CategoryOf(const FormulaEntry *row) {
  for (std::size_t c = 0; c < std::size(kCategories); ++c)
    for (const FormulaEntry &candidate : kCategories[c].rows)
      if (&candidate == row) return c;
  return 0;
}

// The value names of `row`, in command order.
std::vector<std::string_view> ValueNames(const FormulaEntry &row) {
  std::vector<std::string_view> names;
  std::string_view rest = row.values;
  for (std::string_view name = NextToken(rest); !name.empty(); name = NextToken(rest)) names.push_back(name);
  // Every command is built from these names, so a difference here would yield commands with the
  // wrong number of values.
  if (names.size() != std::size_t(row.arity)) Fail("value names and arity differ", row.name);
  return names;
}

// A value name the table above lacks (a new formula's): the value that the
// first hand-worked result of a row with that name gives it, when positive.
const TypicalValue *FromHandWorkedAnswers(std::string_view value_name) {
  // Deques, because adding at the end leaves references to earlier elements valid: the returned
  // pointers and the views into `texts` survive later finds. In a vector both could dangle after a
  // reallocation.
  static std::deque<std::string> texts;
  static std::deque<TypicalValue> found;
  for (const FormulaEntry *row : FormulaCatalogue) {
    const std::vector<std::string_view> names = ValueNames(*row);
    const auto at = std::find(names.begin(), names.end(), value_name);
    if (at == names.end()) continue;
    for (const test::AnswerCase &c : test::kAnswerCases) {
      const std::string command(c.command.begin(), c.command.end());  // the table's commands are ASCII
      std::string_view rest = command;
      if (NextToken(rest) != row->name || test::IsUsage(c)) continue;
      std::string_view value;
      // Reads the tokens up to and including the wanted position: for the third name, three calls
      // leave the third value in `value`.
      for (auto name = names.begin(); name <= at; ++name) value = NextToken(rest);
      // RealisticValue takes the logarithm, so zero and negative values are no use. The break
      // leaves this row's cases, and the search goes on with the next row that has the name.
      if (std::strtod(std::string(value).c_str(), nullptr) <= 0) break;
      texts.emplace_back(value);
      return &found.emplace_back(TypicalValue{value_name, texts.back()});
    }
  }
  return nullptr;
}

const TypicalValue &TypicalFor(std::string_view value_name) {
  for (const TypicalValue &typical : kTypicalValues)
    if (typical.name == value_name) return typical;
  if (const TypicalValue *typical = FromHandWorkedAnswers(value_name)) return *typical;
  Fail("no typical value for the value name", value_name);
}

// A number of 1 to 6 significant digits whose decimal exponent is that of
// `typical` moved by up to two; written plainly, or with an exponent as
// people write very large and very small numbers.
std::string RealisticValue(const TypicalValue &typical, std::mt19937 &random) {
  // Both bounds are inclusive.
  const auto draw = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  if (typical.whole) return std::to_string(draw(1, 6));
  // The floor of the logarithm is the decimal exponent: "9.81" gives 0 and "1.2e-5" gives -5,
  // before the draw moves it. The typical value must be positive for this.
  const int exponent = static_cast<int>(std::floor(std::log10(std::strtod(std::string(typical.text).c_str(), nullptr)))) +
                       draw(-2, 2);
  // The first digit is not zero, so the number really has the exponent chosen above.
  std::string digits(1, char('0' + draw(1, 9)));
  // A draw of 4 adds three digits to the first. Trailing zeros then go, so 5200 becomes the digits
  // 52; the exponent is held apart and the size does not change.
  for (int i = draw(1, 6); i > 1; --i) digits += char('0' + draw(0, 9));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Digits 1496 with exponent 11 give "1.496e11", and the single digit 5 with exponent -7 gives
  // "5e-7", without a point.
  if (exponent < -4 || exponent > 6) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text.append(".").append(digits.substr(1));
    return text + "e" + std::to_string(exponent);
  }
  // Plain: the point after exponent + 1 digits, padded with zeros either side.
  const int point = exponent + 1;
  // Digits 35 with exponent -2 have the point at -1, which gives "0.035".
  if (point <= 0) return "0." + std::string(std::size_t(-point), '0') + digits;
  // Digits 35 with exponent 3 have the point at 4, so two zeros are added: "3500".
  if (std::size_t(point) >= digits.size()) return digits + std::string(std::size_t(point) - digits.size(), '0');
  // Digits 1234 with exponent 1 are split after two digits: "12.34".
  return digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
}

// Each row's typical values, looked up once.
const std::vector<std::vector<const TypicalValue *>> &TypicalValuesByRow() {
  // Indexed like FormulaCatalogue, with the values of a row in command order. The stored pointers
  // stay valid because they lead into the constant table or the static deque.
  static const std::vector<std::vector<const TypicalValue *>> table = [] {
    std::vector<std::vector<const TypicalValue *>> made;
    for (const FormulaEntry *row : FormulaCatalogue) {
      made.emplace_back();
      for (std::string_view name : ValueNames(*row)) made.back().push_back(&TypicalFor(name));
    }
    return made;
  }();
  return table;
}

// The distribution includes its upper bound, hence the - 1.
std::size_t RandomRow(std::mt19937 &random) {
  return std::uniform_int_distribution<std::size_t>(0, kFormulaCount - 1)(random);
}

// Takes the values from the generator in command order. One draw more or less here changes all the
// commands that follow from the same seed.
std::string RealisticCommand(std::size_t row, std::mt19937 &random) {
  std::string command(FormulaCatalogue[row]->name);
  for (const TypicalValue *typical : TypicalValuesByRow()[row]) command.append(" ").append(RealisticValue(*typical, random));
  return command;
}

std::vector<CorpusCommand> BuildMixed() {
  std::vector<CorpusCommand> corpus;
  for (const FormulaEntry *row : FormulaCatalogue) {
    std::string command(row->name);
    for (std::string_view name : ValueNames(*row)) command.append(" ").append(TypicalFor(name).text);
    corpus.push_back({command, row, CategoryOf(row)});
  }
  // The other answers: a usage, an unknown word, an empty command.
  const FormulaEntry &first = *FormulaCatalogue.front();
  corpus.push_back({std::string(first.name), nullptr, 0});
  corpus.push_back({"frobnicate 1 2", nullptr, 0});
  // Keep the empty command last: the batch figures in paired.cpp leave it out by using all but the
  // last entry.
  corpus.push_back({"", nullptr, 0});
  return corpus;
}

}  // namespace

std::span<const CorpusCommand> MixedCorpus() {
  static const std::vector<CorpusCommand> corpus = BuildMixed();
  return corpus;
}

std::span<const CorpusCommand> RealisticCorpus() {
  static const std::vector<CorpusCommand> corpus = [] {
    std::mt19937 random(2026);
    std::vector<CorpusCommand> made;
    for (std::size_t i = 0; i < kRealisticCommands; ++i) {
      // Drawn once and kept, because the text, the row pointer and the category must belong to the
      // same formula.
      const std::size_t row = RandomRow(random);
      made.push_back({RealisticCommand(row, random), FormulaCatalogue[row], CategoryOf(FormulaCatalogue[row])});
    }
    return made;
  }();
  return corpus;
}

std::string RealisticLines(std::size_t lines, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  // 24 bytes a line is an estimate that saves reallocations; longer text still fits, as the string
  // grows.
  text.reserve(lines * 24);
  for (std::size_t i = 0; i < lines; ++i) text.append(RealisticCommand(RandomRow(random), random)).append("\n");
  return text;
}

// Only capital letters and spaces count, and anything else is dropped, lower-case letters and
// digits included. In "WAVES & OPTICS:" the space after WAVES gives the underscore, "&" vanishes,
// and the second space adds nothing because the name already ends in one.
std::string CategoryName(std::size_t category) {
  std::string name;
  for (char c : kCategories[category].listing_heading) {
    if (c >= 'A' && c <= 'Z')
      name += char(c - 'A' + 'a');
    else if (c == ' ' && !name.empty() && name.back() != '_')
      name += '_';
  }
  return name;
}

// The test for a row matters: the mixed corpus gives its other answers category 0, and they would
// otherwise count as commands of the first category.
std::vector<CorpusCommand> CategoryCommands(std::span<const CorpusCommand> corpus, std::size_t category) {
  std::vector<CorpusCommand> commands;
  for (const CorpusCommand &command : corpus)
    if (command.row != nullptr && command.category == category) commands.push_back(command);
  return commands;
}

// Each char is converted by itself. Where char is signed, a byte above 127 would turn into a unit
// near the top of the range, so the input must be ASCII.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace kestrum::bench
