// The host's UTF-16 text on its way in and out: Windows-1252 characters travel
// both ways intact, every other character becomes one '?', and the superscripts
// of the units arrive as U+00B2 and U+00B3.
#include <gtest/gtest.h>

#include "answer_cases.h"
#include "calc_physics_entry.h"
#include "wide_answer.h"

namespace kestrum::test {
namespace {

TEST(WideText, UnitSymbolsArriveAsLatin1Superscripts) {
  constexpr AnswerCase kCases[] = {
      {u"acceleration 20 4", u"Acceleration = 5.000000 m/s\u00B2"},
      {u"moment_inertia 2 3", u"Moment of Inertia = 9.000000 kg?m\u00B2"},
      {u"flow_rate 0.5 2", u"Flow Rate = 1.000000 m\u00B3/s"},
      {u"kepler_third 1 1", u"Kepler Constant = 3.947842e+01 m\u00B3/s\u00B2"},
      {u"help kinetic_energy", u"kinetic_energy mass velocity - Kinetic Energy (KE = \u00BDmv\u00B2)"},
      {u"torque 10 0.5", u"Torque = 5.000000 N?m"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

TEST(WideText, NamesOutsideWindows1252BecomeQuestionMarks) {
  constexpr AnswerCase kCases[] = {
      {u"café 1", u"Unknown formula: caféType 'help' for available formulas"},
      {u"日本 1", u"Unknown formula: ??Type 'help' for available formulas"},
      {u"a\U0001F600b", u"Unknown formula: a?bType 'help' for available formulas"},  // a pair is one character
      {u"a\xD800" u"b", u"Unknown formula: a?bType 'help' for available formulas"},  // lone high surrogate
      {u"a\xDC00" u"b", u"Unknown formula: a?bType 'help' for available formulas"},  // lone low surrogate
      {u"a\xD800", u"Unknown formula: a?Type 'help' for available formulas"},
      {u"a\xDC00\xD800" u"b", u"Unknown formula: a??bType 'help' for available formulas"},
      {u"a\u0080\u0081\u009Fb", u"Unknown formula: a???bType 'help' for available formulas"},  // C1 controls
      {u"a\u0100\u20AD\uFFFDb", u"Unknown formula: a???bType 'help' for available formulas"},
      {u"ohms_v 2\u3000 50", u"Voltage = 100.000000 V"},  // an ideographic space is no delimiter: "2?"
  };
  ExpectAnswers(CalcPhysics, kCases);
}

TEST(WideText, Windows1252CharactersRoundTrip) {
  constexpr AnswerCase kCases[] = {
      {u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ 1", u"Unknown formula: €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸType 'help' for available formulas"},
      {u"¡¢£¤¥¦§¨©ª«¬®¯°±²³´µ¶·¸¹º»¼", u"Unknown formula: ¡¢£¤¥¦§¨©ª«¬®¯°±²³´µ¶·¸¹º»¼Type 'help' for available formulas"},
      {u"½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×Ø", u"Unknown formula: ½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØType 'help' for available formulas"},
      {u"ÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóô", u"Unknown formula: ÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôType 'help' for available formulas"},
      {u"õö÷øùúûüýþÿ\u00AD", u"Unknown formula: õö÷øùúûüýþÿ\u00ADType 'help' for available formulas"},
      // a no-break space is an ordinary character, not a delimiter
      {u"ohms_v\u00A02 50", u"Unknown formula: ohms_v\u00A02Type 'help' for available formulas"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

}  // namespace
}  // namespace kestrum::test
