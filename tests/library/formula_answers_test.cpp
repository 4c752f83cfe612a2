// Every formula, through the exported entry, against answers worked out by hand
// in the written grouping with the published constants.
#include <gtest/gtest.h>

#include "answer_cases.h"
#include "calc_physics_entry.h"
#include "wide_answer.h"

namespace kestrum::test {
namespace {

TEST(FormulaAnswers, Mechanics) { ExpectAnswers(CalcPhysics, kMechanicsCases); }
TEST(FormulaAnswers, Thermodynamics) { ExpectAnswers(CalcPhysics, kThermodynamicsCases); }
TEST(FormulaAnswers, WavesAndOptics) { ExpectAnswers(CalcPhysics, kWavesOpticsCases); }
TEST(FormulaAnswers, ElectricityAndMagnetism) { ExpectAnswers(CalcPhysics, kElectricityCases); }
TEST(FormulaAnswers, ModernPhysics) { ExpectAnswers(CalcPhysics, kModernPhysicsCases); }
TEST(FormulaAnswers, FluidMechanics) { ExpectAnswers(CalcPhysics, kFluidMechanicsCases); }
TEST(FormulaAnswers, Astronomy) { ExpectAnswers(CalcPhysics, kAstronomyCases); }

// Surplus values are dropped after the tenth, so eleven or more arrive as ten:
// still the wrong count for every formula.
TEST(FormulaAnswers, TenOrMoreValuesAnswerUsage) {
  constexpr AnswerCase kCases[] = {
      {u"velocity 1 2 3 4 5 6 7 8 9 10", u"Usage: velocity distance time"},
      {u"velocity 1 2 3 4 5 6 7 8 9 10 11", u"Usage: velocity distance time"},
      {u"hubble 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", u"Usage: hubble distance"},
      {u"heat_conduction 1 2 3 4 5 6 7 8 9 10 11", u"Usage: heat_conduction k area temp_diff thickness"},
  };
  ExpectAnswers(CalcPhysics, kCases);
}

}  // namespace
}  // namespace kestrum::test
