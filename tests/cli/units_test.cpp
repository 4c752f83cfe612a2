// kestrum-physics --units: values with units, results in the unit asked for,
// and each refusal as the tool's other diagnostics are; without --units every
// command answers as it always has.
#include <gtest/gtest.h>

#include "tool_run.h"

namespace kestrum::test {
namespace {

// A value with a prefix reaches the library as the same double as the number
// typed in SI, so the two commands answer byte for byte alike.
TEST(Units, ValuesWithUnitsAnswerAsTheSameCommandInSI) {
  const std::pair<std::string, std::string> same[] = {
      {"ohms_v 2mA 50k\u03A9", "ohms_v 0.002 50000"},
      {"ohms_v 2mA 50kohm", "ohms_v 0.002 50000"},
      {"coulombs_law 1.6e-19C 3.2e-19C 52.9pm", "coulombs_law 1.6e-19 3.2e-19 52.9e-12"},
      {"kinetic_energy 1.2t 0.1km/s", "kinetic_energy 1200 100"},
      {"acceleration 36km/h 2s", "acceleration 10 2"}, {"force_ma 2kg 9.81m/s^2", "force_ma 2 9.81"},
      {"force_ma 2kg 9.81m\u00B7s\u207B\u00B2", "force_ma 2 9.81"},
      {"ideal_gas 1mol 300K 22.4L", "ideal_gas 1 300 0.0224"},
      {"snells_law 1 30\u00B0 1.5", "snells_law 1 30 1.5"},
      {"stefan_boltzmann 5.8kK 1m\u00B2", "stefan_boltzmann 5800 1"},
      {"photon_energy 500THz", "photon_energy 500e12"},
  };
  for (const auto &[with_units, in_si] : same) {
    SCOPED_TRACE(with_units);
    const ToolRun si = RunTool({in_si});
    const ToolRun read = RunTool({"--units", with_units});
    EXPECT_EQ(read.out, si.out);
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(read.exit_code, 0);
  }
}

TEST(Units, ResultsInTheUnitAskedFor) {
  ExpectToolRuns({
      {{"--units", "ohms_v 2mA 50\u03A9 in mV"}, "", 0, "Voltage = 100.000000 mV\n", ""},
      {{"--to", "km/h", "velocity 100m 9.58s"}, "", 0, "Velocity = 37.578288 km/h\n", ""},
      {{"--units", "--json", "ohms_v 2mA 50\u03A9 in mV"}, "", 0,
       "{\"formula\":\"ohms_v\",\"label\":\"Voltage\",\"value\":100,\"unit\":\"mV\",\"text\":\"Voltage = 100.000000 mV\"}\n",
       ""},
      {{"--units", "--value", "kinetic_energy 1kg 3600km/h in kJ"}, "", 0, "500\n", ""},
      {{"--units"}, "ohms_v 2mA 50 in mV\nvelocity 1km 1h in km/h\nhubble 1Mpc in km/s\n", 0,
       "Voltage = 100.000000 mV\nVelocity = 1.000000 km/h\nRecession Velocity = 6.788491e+01 km/s\n", ""},
  });
}

TEST(Units, TemperaturesOnAScaleOnlyWhereAbsolute) {
  ExpectToolRuns({
      {{"--units", "carnot_eff 100degC 25degC"}, "", 0, "Carnot Efficiency = 0.200992 (20.10%)\n", ""},
      {{"--units", "heat_capacity 100J 2kg 5degC"}, "", 1, "",
       "heat_capacity: 5degC is on a temperature scale; a temperature difference takes K\n"},
      {{"--units", "heat_capacity 100J 2kg 5K"}, "", 0, "Specific Heat Capacity = 10.000000 J/(kg?K)\n", ""},
  });
}

TEST(Units, RefusalsAreDiagnostics) {
  ExpectToolRuns({
      {{"--units", "ohms_v 2mA 50kohms"}, "", 1, "", "50kohms: unknown unit 'kohms'; did you mean 'kohm'?\n"},
      {{"--units", "ohms_v 2kg 50"}, "", 1, "", "ohms_v: 2kg is not a current (A)\n"},
      {{"--units", "ohms_v 2 50 in kg"}, "", 1, "", "ohms_v: kg is not a unit of voltage (V)\n"},
      {{"--units", "--json", "ohms_v 2kg 50"}, "", 1,
       "{\"kind\":\"unit\",\"text\":\"ohms_v: 2kg is not a current (A)\"}\n", ""},
      // in batch, as a usage text is, one answer line of standard output
      {{"--units"}, "ohms_v 2kg 50\nohms_v 2 50\n", 1, "ohms_v: 2kg is not a current (A)\nVoltage = 100.000000 V\n", ""},
      {{"--to"}, "", 2, "", "kestrum-physics: option --to needs a unit (see kestrum-physics --help)\n"},
  });
}

// Without --units a unit is what the library makes of it, as always: the
// number before it; and "in UNIT" is two more values.
TEST(Units, WithoutUnitsNothingChanges) {
  ExpectToolRuns({
      {{"ohms_v 2mA 50"}, "", 0, "Voltage = 100.000000 V\n", ""},
      {{"ohms_v 2 50 in mV"}, "", 1, "", "Usage: ohms_v current resistance\n"},
  });
}

TEST(Units, HelpWordNamesEachValuesUnit) {
  ExpectToolRuns({
      {{"help", "heat_capacity"}, "", 0,
       "heat_capacity heat mass temp_change - Specific Heat Capacity\n"
       "heat [J], mass [kg], temp_change [K] \u2192 Specific Heat Capacity [J/(kg\u00B7K)]\n",
       ""},
      {{"help", "snells_law"}, "", 0,
       "snells_law n1 angle_degrees n2 - Snell's Law of Refraction\n"
       "n1 [1], angle_degrees [\u00B0], n2 [1] \u2192 Refracted Angle [\u00B0]\n",
       ""},
  });
}

}  // namespace
}  // namespace kestrum::test
