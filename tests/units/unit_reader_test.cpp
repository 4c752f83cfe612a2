// Values with units: what each spelling reads as, the exactness of prefixes,
// and every refusal's message.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "units/command_units.h"
#include "units/unit_reader.h"

namespace kestrum::units {
namespace {

// Each constant pairs the name and the unit that a refusal quotes, as in "2kg is not a current
// (A)". The unit is also the one that readings come back in, so a change to either string changes
// the messages and values expected below.
constexpr Quantity kCurrent{"current", "A"};
constexpr Quantity kResistance{"resistance", "\u03A9"};
constexpr Quantity kVelocity{"velocity", "m/s"};
constexpr Quantity kAcceleration{"acceleration", "m/s\u00B2"};
constexpr Quantity kTemperature{"temperature", "K"};
// It differs from kTemperature by the flag as well as the name: true marks a difference of
// temperatures, which refuses degC where kTemperature converts it.
constexpr Quantity kTemperatureChange{"temperature change", "K", true};
constexpr Quantity kAngleDegrees{"angle", "\u00B0"};
constexpr Quantity kAngle{"angle", "rad"};
constexpr Quantity kDistance{"distance", "m"};
constexpr Quantity kMass{"mass", "kg"};
constexpr Quantity kVolume{"volume", "m\u00B3"};
constexpr Quantity kSpecificHeat{"specific heat capacity", "J/(kg\u00B7K)"};
// The unit "1" stands for a plain number. An angle does not pass for one: "1rad" is refused for
// this quantity below.
constexpr Quantity kCount{"quantum number", "1"};

// The token must carry a unit, since a bare number gives Outcome::Number and fails the check here.
// The check is an EXPECT because an ASSERT cannot return from a function with a result; after a
// failure the caller still compares whatever value the reading holds.
double Read(std::string_view token, const Quantity &quantity) {
  const ValueReading reading = ReadValue(token, quantity, "formula");
  EXPECT_EQ(reading.outcome, ValueReading::Outcome::Value) << token << ": " << reading.error;
  return reading.value;
}

// Each spelling, whole or prefixed, names one unit, and reads as that unit.
TEST(UnitTable, EverySpellingReadsOneWay) {
  std::map<std::string, std::string> meaning;
  auto add = [&](std::string spelling, std::string what) {
    // On a clash emplace keeps the earlier entry and returns its position, so the message can name
    // both meanings of the spelling.
    const auto [at, added] = meaning.emplace(spelling, what);
    EXPECT_TRUE(added) << "'" << spelling << "' is both " << at->second << " and " << what;
  };
  // Bare symbols go in before the prefixed ones, so a prefixed spelling that equals a whole unit's
  // symbol is caught in the loop below.
  for (const NamedUnit &unit : NamedUnits()) add(std::string(unit.symbol), std::string(unit.symbol));
  for (const Prefix &prefix : Prefixes())
    for (const NamedUnit &unit : NamedUnits()) {
      if (!unit.takes_prefix) continue;
      const std::string spelling = std::string(prefix.symbol) + std::string(unit.symbol);
      add(spelling, std::string(prefix.symbol) + " + " + std::string(unit.symbol));
      const UnitReading reading = ReadUnit(spelling);
      // The unit is worth comparing only after a good reading, so the first spelling that fails
      // ends the whole test.
      ASSERT_TRUE(reading.ok) << spelling << ": " << reading.error;
      // Powers of ten add up: a unit that already carries one keeps it, and the prefix shifts it
      // further.
      EXPECT_EQ(reading.unit.power_of_ten, prefix.power_of_ten + unit.power_of_ten) << spelling;
      EXPECT_EQ(reading.unit.dimension, unit.dimension) << spelling;
    }
}

// A power of ten moves the decimal exponent before the one rounding, so a
// prefixed value is the double of the same number written in SI.
TEST(ValueReader, PrefixesAreExact) {
  const struct {
    std::string_view token;
    const Quantity &quantity;
    // The expected number is in the quantity's own unit, so "30deg" stays 30 for kAngleDegrees. In
    // "-2e2mm" the token's exponent 2 and milli's -3 combine to -1, giving -0.2.
    double si;
  } cases[] = {
      {"2mA", kCurrent, 0.002},          {"1.2e-3A", kCurrent, 0.0012},
      {"3uA", kCurrent, 3e-6},           {"3\u00B5A", kCurrent, 3e-6},
      {"3\u03BCA", kCurrent, 3e-6},      {"50k\u03A9", kResistance, 50000},
      {"50kohm", kResistance, 50000},    {"4.7M\u2126", kResistance, 4.7e6},
      {"0.1qA", kCurrent, 0.1e-30},      {"7QA", kCurrent, 7e30},
      {"5dam", kDistance, 50},           {"2.5cm", kDistance, 0.025},
      {"3g", kMass, 0.003},              {"1.5t", kMass, 1500},
      {"250mL", kVolume, 0.00025},       {"2L", kVolume, 0.002},
      {"9.81m/s^2", kAcceleration, 9.81}, {"9.81m/s\u00B2", kAcceleration, 9.81},
      {"9.81m*s^-2", kAcceleration, 9.81}, {"9.81m\u00B7s\u207B\u00B2", kAcceleration, 9.81},
      {"300K", kTemperature, 300},       {"4186J/(kg*K)", kSpecificHeat, 4186},
      {"4.186kJ/(kg.K)", kSpecificHeat, 4186}, {"-2e2mm", kDistance, -0.2},
      {"30deg", kAngleDegrees, 30},      {"30\u00B0", kAngleDegrees, 30},
  };
  // The comparison is exact, with no tolerance: scaling by a rounded power of ten after the
  // reading could miss by a last bit and fail.
  for (const auto &c : cases) EXPECT_EQ(Read(c.token, c.quantity), c.si) << c.token;
}

// Other factors are one multiplication after the reading.
TEST(ValueReader, OtherUnitsAreOneFactor) {
  // Kilo goes into the decimal, 36 becoming 36000, and only the hour is left as a factor. The
  // expected values repeat the reader's arithmetic in its order, because regrouping it can round
  // differently.
  EXPECT_EQ(Read("36km/h", kVelocity), 36000.0 * (1.0 / 3600));
  EXPECT_EQ(Read("60mph", kVelocity), 60 * 0.44704);
  EXPECT_EQ(Read("5ly", kDistance), 5 * 9460730472580800.0);
  EXPECT_EQ(Read("1au", kDistance), 149597870700.0);
  EXPECT_EQ(Read("2min", Quantity{"time", "s"}), 120);
  EXPECT_EQ(Read("1bar", Quantity{"pressure", "Pa"}), 1e5);
  EXPECT_EQ(Read("1atm", Quantity{"pressure", "Pa"}), 101325);
  EXPECT_EQ(Read("13.6eV", Quantity{"energy", "J"}), 13.6 * 1.602176634e-19);
  EXPECT_EQ(Read("90deg", kAngle), 90 * (3.141592653589793 / 180));
  // The way back divides by the same factor that the line above multiplies by, giving about
  // 57.2958 degrees.
  EXPECT_EQ(Read("1rad", kAngleDegrees), 1 / (3.141592653589793 / 180));
}

TEST(ValueReader, TemperatureScales) {
  EXPECT_EQ(Read("25degC", kTemperature), 25 + 273.15);
  EXPECT_EQ(Read("25\u00B0C", kTemperature), 25 + 273.15);
  // The offset comes first, then times 5, then over 9: -40 becomes 419.67, then 2098.35, then
  // about 233.15 K.
  EXPECT_EQ(Read("-40degF", kTemperature), ((-40 + 459.67) * 5) / 9);
  EXPECT_EQ(Read("5K", kTemperatureChange), 5);
  // As a difference 25degC could mean 25 K or 298.15 K, so it is refused rather than converted.
  const ValueReading refused = ReadValue("25degC", kTemperatureChange, "heat_capacity");
  EXPECT_EQ(refused.outcome, ValueReading::Outcome::Refused);
  EXPECT_EQ(refused.error, "heat_capacity: 25degC is on a temperature scale; a temperature difference takes K");
}

// Without a unit the token is the library's to read, exactly as today.
TEST(ValueReader, BareNumbersAreLeftToTheLibrary) {
  // Even "abc" and the empty token are passed on without an error, as no number with a unit after
  // it is found in them.
  for (const std::string_view token : {"2", "-1.5e3", "inf", "nan", "abc", ".", "", "+"})
    EXPECT_EQ(ReadValue(token, kCurrent, "ohms_v").outcome, ValueReading::Outcome::Number) << token;
}

TEST(ValueReader, RefusalsSayWhy) {
  const struct {
    std::string_view token;
    const Quantity &quantity;
    // A unit that cannot be read gives a message starting with the token; one that reads but does
    // not fit the quantity gives a message starting with the formula's word. "0x10" is not taken
    // as hexadecimal: 0 is the number and x begins the unit.
    std::string_view message;
  } cases[] = {
      {"50kohms", kResistance, "50kohms: unknown unit 'kohms'; did you mean 'kohm'?"},
      {"2kg", kCurrent, "ohms_v: 2kg is not a current (A)"},
      {"2mA", kAcceleration, "ohms_v: 2mA is not an acceleration (m/s\u00B2)"},
      {"1rad", kCount, "ohms_v: 1rad is not a quantum number (1)"},
      {"2m^99", kDistance, "2m^99: the power '^99' is out of range (at most 9)"},
      {"2m^", kDistance, "2m^: a '^' in the unit 'm^' has no power after it"},
      {"2m//s", kVelocity, "2m//s: cannot read the unit 'm//s'"},
      {"2(m/s", kVelocity, "2(m/s: a '(' in the unit '(m/s' is not closed"},
      {"2degC^2", kTemperature, "2degC^2: a temperature on a scale cannot be raised to a power"},
      {"2degC/s", kTemperature, "2degC/s: a temperature on a scale cannot be combined with other units"},
      {"0x10", kDistance, "0x10: unknown unit 'x'"},
      {"2((((((((((m))))))))))", kDistance, "2((((((((((m)))))))))): the unit '((((((((((m))))))))))' is nested too deeply"},
  };
  for (const auto &c : cases) {
    const ValueReading reading = ReadValue(c.token, c.quantity, "ohms_v");
    EXPECT_EQ(reading.outcome, ValueReading::Outcome::Refused) << c.token;
    EXPECT_EQ(reading.error, c.message);
  }
  const std::string long_unit = "1" + std::string(100, 'm');
  // Only part of the message is checked here, so its other wording may change freely.
  EXPECT_NE(ReadValue(long_unit, kDistance, "f").error.find("longer than 64 bytes"), std::string::npos);
}

TEST(ResultConversion, IntoAUnitOfTheSameDimension) {
  constexpr Quantity kVoltage{"voltage", "V"};
  const ResultConversion millivolts = ConvertResult(kVoltage, "mV", "ohms_v");
  ASSERT_TRUE(millivolts.ok) << millivolts.error;
  // The conversion must multiply by exactly 1000 to pass, whereas the km/h result below is allowed
  // a few last bits.
  EXPECT_EQ(ApplyConversion(0.1, millivolts), 0.1 * 1000);
  const ResultConversion kmh = ConvertResult(kVelocity, "km/h", "velocity");
  ASSERT_TRUE(kmh.ok);
  EXPECT_DOUBLE_EQ(ApplyConversion(10, kmh), 36);
  EXPECT_EQ(ApplyConversion(1500, ConvertResult(kDistance, "km", "velocity")), 1.5);
  EXPECT_EQ(ConvertResult(kVoltage, "kg", "ohms_v").error, "ohms_v: kg is not a unit of voltage (V)");
  EXPECT_EQ(ConvertResult(kVoltage, "mvolt", "ohms_v").error, "mvolt: unknown unit 'mvolt'");
  // Kelvin and degC share a dimension, but a scale needs an offset as well as a factor, so it is
  // refused for results though accepted for values.
  EXPECT_EQ(ConvertResult(kTemperature, "degC", "f").error, "f: degC is not a unit of temperature (K)");
}

// What goes to the library reads back as the same double.
TEST(NumberText, ReadsBackExactly) {
  EXPECT_EQ(NumberText(0.002), "0.002");
  EXPECT_EQ(NumberText(-0.0), "-0");
  // Infinity is written as a decimal too large for a double, which overflows back to infinity when
  // read.
  EXPECT_EQ(NumberText(1.0 / 0.0), "1e999");
  EXPECT_EQ(NumberText(-1.0 / 0.0), "-1e999");
  // Both spellings round to the smallest subnormal, and the shorter one is written.
  EXPECT_EQ(NumberText(4.9e-324), "5e-324");
}

}  // namespace
}  // namespace kestrum::units

namespace kestrum::units {
namespace {

// The whole command, as the bindings ask it: the library's answer to the same
// command in SI, a result in the unit asked for, or the refusal.
TEST(CommandWithUnits, AnswersAsTheLibraryDoesInSI) {
  const struct {
    std::string_view command;
    // True only when the units are at fault. A missing value or an unknown formula counts as
    // answered, with the library's own message as the text.
    bool refused;
    std::string_view text;
    // Empty when there is no numeric result. For ohms_r it keeps the real ohm sign, while the
    // library's text shows '?' in its place.
    std::string_view unit;
    double value;
  } cases[] = {
      {"ohms_v 2mA 50kohm in mV", false, "Voltage = 100000.000000 mV", "mV", 100000},
      {"ohms_v 2 50", false, "Voltage = 100.000000 V", "V", 100},
      {"ohms_r 12V 3A", false, "Resistance = 4.000000 ?", "\u03A9", 4},
      {"velocity 100m 9.58s in km/h", false, "Velocity = 37.578288 km/h", "km/h", 100 / 9.58 * 3.6},
      {"ohms_v 2kg 50", true, "ohms_v: 2kg is not a current (A)", "", 0},
      {"ohms_v 2 50 in kg", true, "ohms_v: kg is not a unit of voltage (V)", "", 0},
      {"ohms_v 2mA", false, "Usage: ohms_v current resistance", "", 0},
      {"ohm_v 2mA 50", false, "Unknown formula: ohm_vType 'help' for available formulas", "", 0},
      {"", false, "Invalid command format. Use: FormulaName value1 value2 ...", "", 0},
  };
  for (const auto &c : cases) {
    const AnswerWithUnits answer = AnswerCommandWithUnits(c.command);
    EXPECT_EQ(answer.refused, c.refused) << c.command;
    EXPECT_EQ(answer.text, c.text) << c.command;
    EXPECT_EQ(answer.unit, c.unit) << c.command;
    // Rows without a unit have no result to compare, so their 0 in the value column is not
    // checked.
    if (!c.unit.empty()) {
      EXPECT_DOUBLE_EQ(answer.value, c.value) << c.command;
    }
  }
}

}  // namespace
}  // namespace kestrum::units
