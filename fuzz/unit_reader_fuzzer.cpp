// Feeds arbitrary bytes to the unit reader as a value typed for several
// quantities and as a unit to convert a result into. Every reading must end in
// a value or a refusal with a message, and a value must reach the library as
// text that reads back as the same double.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "evaluator/command_parser.h"
#include "evaluator/number_reader.h"
#include "units/unit_reader.h"

namespace {

using kestrum::Quantity;
using namespace kestrum::units;

constexpr Quantity kQuantities[] = {
    {"current", "A"},        {"velocity", "m/s"}, {"temperature", "K"}, {"temperature change", "K", true},
    {"angle", "\u00B0"},      {"number", "1"},     {"specific heat capacity", "J/(kg\u00B7K)"},
};

[[noreturn]] void Fail(std::string_view input, const char *what) {
  std::fprintf(stderr, "unit reader: %s for input '%.*s'\n", what, int(input.size()), input.data());
  std::abort();
}

double LibraryReading(const std::string &text) {
  kestrum::CommandTokens tokens;
  tokens.Add("value");
  tokens.Add(text);
  double values[kestrum::kMaxParamValues];
  kestrum::ReadValues(tokens, values);
  return values[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  for (const Quantity &quantity : kQuantities) {
    const ValueReading reading = ReadValue(input, quantity, "formula");
    switch (reading.outcome) {
      case ValueReading::Outcome::Number:
        break;
      case ValueReading::Outcome::Refused:
        if (reading.error.empty()) Fail(input, "a refusal without a message");
        break;
      case ValueReading::Outcome::Value: {
        if (reading.value != reading.value) Fail(input, "a NaN value");
        const double back = LibraryReading(NumberText(reading.value));
        if (std::memcmp(&back, &reading.value, sizeof back) != 0) Fail(input, "a value whose text reads back differently");
        break;
      }
    }
  }
  const ResultConversion conversion = ConvertResult(kQuantities[1], input, "velocity");
  if (!conversion.ok && conversion.error.empty()) Fail(input, "a refused conversion without a message");
  if (conversion.ok && (conversion.factor != conversion.factor || conversion.factor == 0))
    Fail(input, "a conversion by a NaN or zero factor");
  return 0;
}
