// Writes commands and the library's answers to them, for the Python package's
// tests to compare with: every answer case of the library's tests, a sweep of
// every formula over awkward values and wrong counts, and commands that test
// the text's way in (blanks, line ends, characters beyond Windows-1252, over
// the length bound). Each command and each answer is UTF-8 followed by a NUL.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "../library/answer_cases.h"
#include "interface/KestrumCalculatorPhysics.h"
#include "reference/formula_descriptions.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace {

using kestrum::Utf16ToUtf8;

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

constexpr std::string_view kAwkwardValues[] = {
    "0",    "-0",      "1",     "-1",   "2.5",     "1e-300",        "1e300",     "123456789.125",
    "1e15", "3.14159", "0.001", "7e-5", "nan",     "-inf",          "1e400",     "0x1p3",
    "2A",   "abc",     "45",    "90",   "-273.15", "6.02214076e23", "1.602e-19", "9007199254740993",
    ".5",   "5.",
};

constexpr std::u16string_view kOtherCommands[] = {
    u"",
    u"   ",
    u"\t",
    u"help",
    u"help velocity",
    u"help carnot_eff",
    u"help Velocity",
    u"help a b",
    u"HELP",
    u"ohms_v\t2\t50",
    u"  ohms_v   2   50  ",
    u"hubble 5\n",
    u"hubble\n",
    u"hubble 5\r\n",
    u"ohms_v 2 50\r",
    u"ohms_v 1 2 3 4 5 6 7 8 9 10 11 12",
    u"velocity 1 2 3 4 5 6 7 8 9 10",
    u"v\u00e9locity 1 2",
    u"ohms_v 2 50 \u20ac",
    u"\u20ac 1",
    u"\u00b2 1",
    u"\U0001F600 1",
    u"\u4e2d\u6587 1 2",
    u"caf\u00e9\u2014\u2122 1",
    u"ohms_v \u00bd 2",
    u"%s%n%d 1",
    u"Velocity 100 5",
    u"velocit 100 5",
    u"kinetic_energy 1e308 1e308",
    u"mass_energy 1e200",
    u"period_freq 0",
    u"carnot_eff 0 300",
};

void Write(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\0', stdout);
}

void WriteCase(const std::u16string &command) {
  Write(Utf16ToUtf8(command));
  Write(Utf16ToUtf8(CalcPhysics(command.c_str())));
}

}  // namespace

int main() {
  for (const kestrum::test::AnswerCase &c : kestrum::test::kAnswerCases) WriteCase(std::u16string(c.command));
  for (const std::u16string_view command : kOtherCommands) WriteCase(std::u16string(command));
  // Every character of the Basic Multilingual Plane and a few beyond it, in a
  // word the library echoes: each narrowed to its Windows-1252 byte or '?'.
  for (char32_t code = 1; code < 0x10000; ++code) {
    if (kestrum::IsHighSurrogate(code) || kestrum::IsLowSurrogate(code)) continue;
    std::u16string command(1, char16_t(code));
    WriteCase(command + u"x 1");
  }
  for (const char32_t code : {0x10000u, 0x1F600u, 0x10FFFFu}) {
    char16_t units[2];
    WriteCase(std::u16string(units, std::size_t(kestrum::EncodeUtf16(code, units))) + u" 1");
  }
  // Long commands, either side of the 255-character bound.
  for (const std::size_t length : {254u, 255u, 256u, 400u}) {
    std::string command = "ohms_v 2 50";
    command.resize(length, ' ');
    WriteCase(Widen(command));
    WriteCase(Widen(std::string(length, 'x')));
  }
  // Every formula with one value too few, one too many, and its own count of
  // values taken in turn from the awkward ones.
  std::size_t next = 0;
  for (const kestrum::FormulaDescription &row : kestrum::FormulaDescriptions()) {
    for (std::size_t count = 0; count <= row.arity + 1; ++count) {
      const std::size_t sets = count == row.arity ? std::size(kAwkwardValues) : 1;
      for (std::size_t set = 0; set < sets; ++set) {
        std::string command(row.word);
        for (std::size_t i = 0; i < count; ++i)
          command.append(" ").append(kAwkwardValues[next++ % std::size(kAwkwardValues)]);
        WriteCase(Widen(command));
      }
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
