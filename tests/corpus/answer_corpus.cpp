#include "answer_corpus.h"

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/formula_catalogue.h"

namespace kestrum::corpus {
namespace {

// Values that sit at the edges of double and of the reader: zeros, units,
// the smallest subnormal and normal, the largest finite, overflow to infinity.
constexpr std::string_view kEdgeValues[] = {
    "0",       "-0",       "1",     "-1",     "2",    "0.5", "3",      "-7.25", "0.1",
    "1e-300",  "4.9e-324", "2.2250738585072014e-308",    "1.7976931348623157e308",
    "1e999",   "-1e999",   "1e-12", "1e12",   "123456789",
};

// Texts joined by appending: g++ 12 at -O3 reports a false overlap (-Wrestrict)
// in chains of operator+ on std::string.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// mt19937_64 is fully specified by the standard; the library's distributions
// are not, so numbers are drawn from its raw output. Each draw is its own
// statement: the operands of + are evaluated in no fixed order.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Below(std::uint64_t bound) { return engine_() % bound; }
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + std::int64_t(Below(std::uint64_t(high - low + 1)));
  }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }

  // An integer of 1 to `max_digits` decimal digits, the first not zero.
  std::string Digits(int max_digits) {
    const int count = int(Between(1, max_digits));
    std::string digits(1, char('1' + Below(9)));
    for (int i = 1; i < count; ++i) digits += char('0' + Below(10));
    return digits;
  }
  // digits * 10^exponent with exponent in [low, high], as "[-]DDDe±E" or,
  // for small exponents, as plain decimal text.
  std::string Number(int low, int high, bool negative_too = true) {
    std::string text = negative_too && OneIn(2) ? "-" : "";
    const std::string digits = Digits(17);
    const int exponent = int(Between(low, high));
    if (exponent < 0 && -exponent < int(digits.size()) && OneIn(2)) {
      const std::size_t point = digits.size() - std::size_t(-exponent);
      return Join({text, std::string_view(digits).substr(0, point), ".", std::string_view(digits).substr(point)});
    }
    return Join({text, digits, "e", std::to_string(exponent)});
  }

 private:
  std::mt19937_64 engine_;
};

std::string Command(std::string_view word, const std::vector<std::string> &values) {
  std::string command(word);
  for (const std::string &value : values) command.append(" ").append(value);
  return command;
}

// Every row: each value through the edge values with the others ordinary,
// every pair of edge values for rows of one or two values, and random values
// mostly within 1e±40, sometimes anywhere in the double range.
void AddEveryRow(std::uint64_t seed, std::vector<std::string> &commands) {
  for (const FormulaEntry *row : FormulaCatalogue) {
    // Each row draws from its own seed, made from its word: a row added or
    // moved leaves every other row's commands, and so their answers, as they were.
    std::uint64_t row_seed = seed;
    for (const char c : row->name) row_seed = (row_seed ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    Draw draw(row_seed);
    const std::size_t arity = std::size_t(row->arity);
    for (std::size_t position = 0; position < arity; ++position)
      for (std::string_view edge : kEdgeValues) {
        std::vector<std::string> values(arity, "2.5");
        values[position] = edge;
        commands.push_back(Command(row->name, values));
      }
    if (arity == 2)
      for (std::string_view first : kEdgeValues)
        for (std::string_view second : kEdgeValues)
          commands.push_back(Command(row->name, {std::string(first), std::string(second)}));
    if (arity == 1)
      for (int i = 0; i < 300; ++i) commands.push_back(Command(row->name, {draw.Number(-320, 308)}));
    for (int i = 0; i < 400; ++i) {
      std::vector<std::string> values;
      for (std::size_t v = 0; v < arity; ++v) values.push_back(draw.OneIn(10) ? draw.Number(-320, 308) : draw.Number(-40, 40));
      commands.push_back(Command(row->name, values));
    }
  }
}

// Angles in degrees: multiples of 15 up to two turns and just off them, tiny
// angles where 1 - cos loses its leading digits, ordinary ones, and huge ones
// whose reduction needs many bits of pi.
std::vector<std::string> Angles(Draw &draw) {
  std::vector<std::string> angles;
  for (int k = -48; k <= 48; ++k) {
    const std::string sign = k < 0 ? "-" : "";
    const int multiple = 15 * (k < 0 ? -k : k);
    angles.push_back(sign + std::to_string(multiple));
    angles.push_back(Join({sign, std::to_string(multiple), ".000000001"}));
    angles.push_back(Join({sign, std::to_string(multiple), ".0000000000001"}));
    if (multiple > 0) angles.push_back(Join({sign, std::to_string(multiple - 1), ".999999999999"}));
  }
  for (int e = 1; e <= 320; ++e) angles.push_back(Join({"1e-", std::to_string(e)}));
  for (int e = 5; e <= 308; ++e) angles.push_back(Join({"1e", std::to_string(e)}));
  for (int i = 0; i < 600; ++i) angles.push_back(draw.Number(-17, 3));
  for (int i = 0; i < 600; ++i) angles.push_back(draw.Number(4, 290));
  for (int i = 0; i < 200; ++i) angles.push_back(draw.Number(-340, -17));
  return angles;
}

// Refractive indices about 1 to 3, so that sin * n1 / n2 covers (-1, 1) and
// beyond it (total internal reflection).
std::string Index(Draw &draw) {
  const std::string whole = std::to_string(draw.Between(1, 2));
  return Join({whole, ".", draw.Digits(6)});
}

void AddTrigonometricRows(Draw &draw, std::vector<std::string> &commands) {
  for (const std::string &angle : Angles(draw)) {
    commands.push_back(Command("compton", {"0", angle}));
    commands.push_back(Command("compton", {draw.Number(-14, -10, false), angle}));
    commands.push_back(Command("snells_law", {"1", angle, "1"}));
    commands.push_back(Command("snells_law", {Index(draw), angle, Index(draw)}));
  }
  // asin over its whole domain, at its ends and beyond them.
  for (std::string_view ratio : {"1", "-1", "0.99999999999999989", "-0.99999999999999989", "0.9999999999999999",
                                 "1.0000000000000002", "0.5", "-0.5", "0.70710678118654757", "1e-8", "1e-300",
                                 "4.9e-324", "0.99999", "0.866025403784438597"})
    commands.push_back(Command("diffraction", {std::string(ratio), "1", "1"}));
  for (int i = 0; i < 1500; ++i) {
    const std::string sign = draw.OneIn(2) ? "-" : "";
    commands.push_back(Command("diffraction", {Join({sign, "0.", draw.Digits(17)}), "1", "1"}));
  }
  for (int i = 0; i < 200; ++i) commands.push_back(Command("diffraction", {Join({"0.99999", draw.Digits(12)}), "1", "1"}));
  for (int i = 0; i < 300; ++i) commands.push_back(Command("diffraction", {draw.Number(-320, -1), "1", "1"}));
  for (int i = 0; i < 500; ++i)
    commands.push_back(Command("diffraction", {draw.Number(-10, -6, false), draw.Number(-7, -4, false),
                                               std::to_string(draw.Between(-4, 4))}));
}

void AddExponentialRows(Draw &draw, std::vector<std::string> &commands) {
  // e^-(decay_constant * time): exponents over the whole range, at overflow
  // (about 709.78) and underflow (about -745.13), into the subnormals, and tiny.
  for (std::string_view exponent : {"709.78", "709.782712893384", "709.7827128933840", "709.79", "-745.13",
                                    "-745.1332191019411", "-745.14", "-708.39", "-708.4", "0", "-0", "1", "-1"})
    commands.push_back(Command("radioactive_decay", {"1", "1", Join({"-", exponent})}));
  for (int i = 0; i < 1500; ++i) {
    const std::string whole = std::to_string(draw.Between(-745, 709));
    commands.push_back(Command("radioactive_decay", {"1", "1", Join({whole, ".", draw.Digits(14)})}));
  }
  for (int i = 0; i < 300; ++i) commands.push_back(Command("radioactive_decay", {"1", "1", draw.Number(-320, -1)}));
  for (int i = 0; i < 500; ++i)
    commands.push_back(Command("radioactive_decay", {draw.Number(-5, 30, false), draw.Number(-12, 2, false),
                                                     draw.Number(-3, 10, false)}));
  // temperature^4: over the whole range, at overflow (about 1.34e77) and into
  // the subnormals, and integers whose fourth power needs 54 bits, exactly
  // halfway between two doubles.
  for (int i = 0; i < 1000; ++i) commands.push_back(Command("stefan_boltzmann", {draw.Number(-100, 80), "1"}));
  for (int i = 0; i < 300; ++i)
    commands.push_back(Command("stefan_boltzmann", {std::to_string(draw.Between(9743, 11585) | 1), "1"}));
  for (int i = 0; i < 300; ++i)
    commands.push_back(Command("stefan_boltzmann", {std::to_string(draw.Between(0, 100000)), draw.Number(-3, 3, false)}));
  for (std::string_view t : {"1.3407807929942596e77", "1.3407807929942597e77", "1.34078079299426e77", "1e-77",
                             "1.5e-81", "1e-81", "1.2e-82", "11585", "11587", "9741", "9743"})
    commands.push_back(Command("stefan_boltzmann", {std::string(t), "1"}));
}

}  // namespace

std::vector<std::string> AnswerCorpusCommands() {
  constexpr std::uint64_t kSeed = 0x6b657374'72756d31;
  Draw draw(kSeed);
  std::vector<std::string> commands;
  AddEveryRow(kSeed, commands);
  AddTrigonometricRows(draw, commands);
  AddExponentialRows(draw, commands);
  return commands;
}

}  // namespace kestrum::corpus
