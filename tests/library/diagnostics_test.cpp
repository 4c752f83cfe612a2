// The fixed answers and the bounds on every text: invalid format, unknown names
// and their echo, commands too long to take whole, results too wide for fixed
// notation, and help.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "answer_cases.h"
#include "calc_physics_entry.h"
#include "wide_answer.h"

namespace kestrum::test {
namespace {

TEST(Diagnostics, CommandsWithoutAWordAreInvalid) {
  constexpr AnswerCase kCases[] = {
      {u"", u"Invalid command format. Use: FormulaName value1 value2 ..."},
      {u"   ", u"Invalid command format. Use: FormulaName value1 value2 ..."},
      {u"\t", u"Invalid command format. Use: FormulaName value1 value2 ..."},
      {u" \t \t\t ", u"Invalid command format. Use: FormulaName value1 value2 ..."},
  };
  ExpectAnswers(CalcPhysics, kCases);
  EXPECT_SAME_UTF16(CalcPhysics(nullptr), u"Invalid command format. Use: FormulaName value1 value2 ...");
}

TEST(Diagnostics, UnknownNamesAreEchoedAsTyped) {
  constexpr AnswerCase kCases[] = {
      {u"Velocity 100 5", u"Unknown formula: VelocityType 'help' for available formulas"},
      {u"OHMS_V 2 50", u"Unknown formula: OHMS_VType 'help' for available formulas"},
      {u"velocit 100 5", u"Unknown formula: velocitType 'help' for available formulas"},
      {u"velocityy 100 5", u"Unknown formula: velocityyType 'help' for available formulas"},
      {u"ohms_v2 50", u"Unknown formula: ohms_v2Type 'help' for available formulas"},
      {u"ohms_v,2,50", u"Unknown formula: ohms_v,2,50Type 'help' for available formulas"},
      {u"x", u"Unknown formula: xType 'help' for available formulas"},
      {u"HELP", u"Unknown formula: HELPType 'help' for available formulas"},
      // a name is never used as a format
      {u"%s%n%d 1", u"Unknown formula: %s%n%dType 'help' for available formulas"},
      // only spaces and tabs separate: a newline or carriage return belongs to the name
      {u"hubble\n", u"Unknown formula: hubble\nType 'help' for available formulas"},
      {u"hubble\r 5", u"Unknown formula: hubble\rType 'help' for available formulas"},
      {u"\n", u"Unknown formula: \nType 'help' for available formulas"},
      {u"ohms_v\v2 50", u"Unknown formula: ohms_v\v2Type 'help' for available formulas"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

// Up to 28 characters a name is echoed whole; a longer one as its first 25 and
// "...", so the text never exceeds the 79 characters of the answer.
TEST(Diagnostics, LongUnknownNamesAreCutInTheEcho) {
  constexpr AnswerCase kCases[] = {
      {u"abcdefghijklmnopqrstuvwxyzAB 1", u"Unknown formula: abcdefghijklmnopqrstuvwxyzABType 'help' for available formulas"},
      {u"abcdefghijklmnopqrstuvwxyzABC 1", u"Unknown formula: abcdefghijklmnopqrstuvwxy...Type 'help' for available formulas"},
      {u"velocityxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 100 5", u"Unknown formula: velocityxxxxxxxxxxxxxxxxx...Type 'help' for available formulas"},
      {u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", u"Unknown formula: abcdefghijklmnopqrstuvwxy...Type 'help' for available formulas"},
      // characters are counted, not the bytes of their UTF-8 form
      {u"éééééééééééééééééééééééééééé", u"Unknown formula: ééééééééééééééééééééééééééééType 'help' for available formulas"},
      {u"ééééééééééééééééééééééééééééé", u"Unknown formula: ééééééééééééééééééééééééé...Type 'help' for available formulas"},
  };
  ExpectAnswers(CalcPhysics, kCases);
  for (const AnswerCase &c : kCases) EXPECT_LE(Answer(CalcPhysics, c.command).size(), 79u);
}

// A command is taken whole or refused: at most 255 characters, a surrogate pair
// counting as one. A cut command could compute a wrong result.
TEST(Diagnostics, CommandsOver255CharactersAreRefusedWhole) {
  const std::u16string padding(243, u' ');
  const struct {
    std::u16string command;
    std::u16string_view expected;
  } kCases[] = {
      {u"ohms_v 2 50" + std::u16string(244, u' '), u"Voltage = 100.000000 V"},  // 255
      {u"ohms_v 2 50" + padding + u"7", u"Usage: ohms_v current resistance"},  // 255: the last value counts
      {u"ohms_v 2 50" + padding + u" 7", u"Command too long: at most 255 characters"},  // 256
      {u"ohms_v 2 50" + padding + u"\U0001F600", u"Usage: ohms_v current resistance"},  // 255 characters, 256 units
      {u"ohms_v 2 50" + padding + u" \U0001F600", u"Command too long: at most 255 characters"},
      {u"hubble 1" + std::u16string(247, u'0'), u"Recession Velocity = 2.200000e+229 m/s"},  // 255
      {u"hubble 1" + std::u16string(248, u'0'), u"Command too long: at most 255 characters"},
      {std::u16string(255, u' '), u"Invalid command format. Use: FormulaName value1 value2 ..."},
      {std::u16string(256, u' '), u"Command too long: at most 255 characters"},
      {std::u16string(100000, u'x'), u"Command too long: at most 255 characters"},
  };
  for (const auto &c : kCases)
    EXPECT_SAME_UTF16(Answer(CalcPhysics, c.command), c.expected) << "command: " << Readable(c.command);

  std::u16string pairs;  // 200 characters in 400 code units
  for (int i = 0; i < 200; ++i) pairs += u"\U0001F600";
  EXPECT_SAME_UTF16(CalcPhysics(pairs.c_str()),
            u"Unknown formula: ?????????????????????????...Type 'help' for available formulas");
}

// A result too wide for its fixed notation is written wholly in %.6e: the value
// is kept, only the notation changes, and for carnot_eff both numbers change.
TEST(Diagnostics, ResultsTooWideForFixedNotationTurnScientific) {
  constexpr AnswerCase kCases[] = {
      {u"velocity 1e300 1", u"Velocity = 1.000000e+300 m/s"},
      {u"velocity -1e300 1", u"Velocity = -1.000000e+300 m/s"},
      {u"ohms_v 1e308 -1", u"Voltage = -1.000000e+308 V"},
      // 79 characters fit; 80 do not
      {u"velocity 1e56 1", u"Velocity = 100000000000000009190283508143378238084034459715684532224.000000 m/s"},
      {u"velocity -1e56 1", u"Velocity = -1.000000e+56 m/s"},
      {u"carnot_eff 1 1e300", u"Carnot Efficiency = -1.000000e+300 (-1.000000e+302%)"},
      // each number would fit alone, the two together do not
      {u"carnot_eff 1 1e25", u"Carnot Efficiency = -1.000000e+25 (-1.000000e+27%)"},
      {u"carnot_eff 1e-20 1", u"Carnot Efficiency = -1.000000e+20 (-1.000000e+22%)"},
      {u"carnot_eff 1 1e9", u"Carnot Efficiency = -999999999.000000 (-99999999900.00%)"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

TEST(Diagnostics, HelpAnswersWithinOneLine) {
  constexpr AnswerCase kCases[] = {
      {u"help", u"54 formulas. Type a formula word alone, or help WORD, to see its values"},
      {u" \thelp\t ", u"54 formulas. Type a formula word alone, or help WORD, to see its values"},
      {u"help velocity", u"velocity distance time - Velocity (v = d/t)"},
      {u"help kinetic_energy", u"kinetic_energy mass velocity - Kinetic Energy (KE = ½mv²)"},
      {u"help radioactive_decay", u"radioactive_decay initial_amount decay_constant time - Radioactive Decay Law"},
      {u"help\tcarnot_eff", u"carnot_eff hot_temp cold_temp - Carnot Engine Efficiency"},
      {u"help nosuch", u"Unknown formula: nosuchType 'help' for available formulas"},
      {u"help Velocity", u"Unknown formula: VelocityType 'help' for available formulas"},
      {u"help abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz", u"Unknown formula: abcdefghijklmnopqrstuvwxy...Type 'help' for available formulas"},
      {u"help velocity 1", u"Usage: help [formula]"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

}  // namespace
}  // namespace kestrum::test
