// Every row's units agree with its formula, by dimensional analysis through a
// change of units: measure every base quantity in units a few times larger
// (a metre of 2 m, a second of 3 s, ...), so that each value's number, and each
// constant's, changes by the factor its dimension gives; a formula whose units
// are right then gives its result's number changed by its result's factor.
// The formulas are compiled here with their constants as variables
// (KESTRUM_RESCALABLE_CONSTANTS), so that they can be rescaled too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "evaluator/formula_catalogue.h"
#include "units/unit_reader.h"

namespace kestrum {
namespace {

using units::Base;
using units::Dimension;
using units::kBaseCount;

Dimension DimensionOf(std::string_view unit, std::string_view whose) {
  const units::UnitReading reading = units::ReadUnit(unit);
  EXPECT_TRUE(reading.ok) << whose << ": " << reading.error;
  return reading.unit.dimension;
}

// How much a number of dimension `d` changes when each base unit is `sizes`
// times smaller. Angles stay as they are: a sine takes a plain number.
double Factor(const Dimension &d, const std::array<double, kBaseCount> &sizes) {
  double factor = 1;
  for (std::size_t i = 0; i < kBaseCount; ++i)
    if (i != static_cast<std::size_t>(Base::Radian)) factor *= std::pow(sizes[i], d.exponent[i]);
  return factor;
}

// The constants measured in the changed units, for as long as it lives.
class RescaledConstants {
 public:
  explicit RescaledConstants(const std::array<double, kBaseCount> &sizes) {
    for (const ConstantUnit &constant : kConstantUnits) {
      saved_.push_back(*constant.value);
      *constant.value *= Factor(DimensionOf(constant.unit, constant.name), sizes);
    }
  }
  ~RescaledConstants() {
    for (std::size_t i = 0; i < saved_.size(); ++i) *kConstantUnits[i].value = saved_[i];
  }

 private:
  std::vector<double> saved_;
};

constexpr std::array<std::array<double, kBaseCount>, 2> kUnitSizes = {{
    {2, 3, 5, 7, 11, 13, 17, 1},
    {0.5, 1.7, 0.3, 2.9, 0.7, 1.3, 3.1, 1},
}};

// Distinct values, so that no difference of two is zero and every arcsine is in range.
double TypicalValue(std::size_t i) { return 0.3 + 0.17 * double(i); }

TEST(Dimensions, EveryRowsUnitsAgreeWithItsFormula) {
  for (const FormulaEntry *row : FormulaCatalogue) {
    const Quantities &q = row->quantities;
    double values[Quantities::kMostValues];
    for (std::size_t i = 0; i < q.count; ++i) values[i] = TypicalValue(i);
    const double result = row->compute(values);
    ASSERT_TRUE(std::isfinite(result) && result != 0) << row->name;
    std::string units;
    for (std::size_t i = 0; i < q.count; ++i) units += std::string(q.values[i].unit) + " ";
    units += "-> " + std::string(q.result.unit);
    for (const auto &sizes : kUnitSizes) {
      const RescaledConstants constants(sizes);
      double rescaled[Quantities::kMostValues];
      for (std::size_t i = 0; i < q.count; ++i)
        rescaled[i] = values[i] * Factor(DimensionOf(q.values[i].unit, row->name), sizes);
      const double expected = result * Factor(DimensionOf(q.result.unit, row->name), sizes);
      const double got = row->compute(rescaled);
      EXPECT_NEAR(got / expected, 1.0, 1e-9)
          << row->name << ": its units (" << units << ") do not fit its formula";
    }
  }
}

// The test above sees the rescaled constants, not folded copies of them.
TEST(Dimensions, TheFormulasReadTheRescaledConstants) {
  const FormulaEntry *row = FindFormula("potential_energy");
  ASSERT_NE(row, nullptr);
  const double values[] = {1, 1};
  const double before = row->compute(values);
  const RescaledConstants constants(kUnitSizes[0]);
  // g in m/s²; to within rounding, since pow need not round exactly everywhere (MinGW's does not).
  EXPECT_NEAR(row->compute(values) / (before * (2.0 / (5.0 * 5.0))), 1.0, 1e-12);
}

}  // namespace
}  // namespace kestrum
