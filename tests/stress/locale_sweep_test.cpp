// A comma-decimal locale, set for the whole process or for one thread only,
// must change no answer: neither how values are read nor how results are written.
#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <locale>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <locale.h>

#include "evaluator/formula_catalogue.h"
#include "library/calc_physics_entry.h"
#include "library/readable_utf16.h"

namespace {

using kestrum::test::CalcPhysics;
using kestrum::test::Readable;

#if defined(_WIN32)
constexpr const char *kCommaLocale = "German_Germany.1252";  // the C runtime's name for it
#else
constexpr const char *kCommaLocale = "de_DE.UTF-8";
#endif

struct Case {
  std::u16string command;
  std::u16string answer;
};

// Where a comma-decimal locale would read or write a value differently.
const std::vector<Case> kDecimalCases = {
    {u"velocity 1.5 0.5", u"Velocity = 3.000000 m/s"},
    {u"ohms_v 1,5 2", u"Voltage = 2.000000 V"},  // the comma ends the value
    {u"kinetic_energy 0.5 3", u"Kinetic Energy = 2.250000 J"},
    {u"thermal_expansion 2.5 1.2e-5 100", u"Length Change = 3.000000e-03 m"},
    {u"carnot_eff 500 300", u"Carnot Efficiency = 0.400000 (40.00%)"},
    {u"ideal_gas 1 273.15 0.0224", u"Pressure = 101388.190362 Pa"},
    {u"work 1e60 1", u"Work = 999999999999999949387135297074018866963645011013410073083904.000000 J"},
};

// Every formula, twice: with plain decimals and with exponents.
std::vector<std::u16string> SweepCommands() {
  static constexpr std::string_view kValueSets[][4] = {{"1.5", "2.25", "0.75", "3.5"},
                                                       {"1.5e3", "2.5e-2", "7.25E1", "-3.125"}};
  std::vector<std::u16string> commands;
  for (const auto &values : kValueSets)
    for (const kestrum::FormulaEntry *row : kestrum::FormulaCatalogue) {
      std::string command(row->name);
      for (int i = 0; i < row->arity; ++i) command.append(" ").append(values[i]);
      commands.emplace_back(command.begin(), command.end());
    }
  return commands;
}

std::vector<std::u16string> Answers(const std::vector<std::u16string> &commands) {
  std::vector<std::u16string> answers;
  for (const std::u16string &command : commands) answers.emplace_back(CalcPhysics(command.c_str()));
  return answers;
}

// Checks the literal cases, and that every sweep answer equals `baseline`, the
// answers of the same commands under the C locale.
void ExpectUnchanged(const std::vector<std::u16string> &commands, const std::vector<std::u16string> &baseline) {
  for (const Case &c : kDecimalCases) EXPECT_SAME_UTF16(CalcPhysics(c.command.c_str()), c.answer);
  const std::vector<std::u16string> answers = Answers(commands);
  for (std::size_t i = 0; i < commands.size(); ++i)
    EXPECT_SAME_UTF16(answers[i], baseline[i]) << Readable(commands[i]);
}

bool CommaDecimal() { return std::string_view(std::localeconv()->decimal_point) == ","; }

TEST(LocaleIndependence, ProcessWideCommaLocaleChangesNoAnswer) {
  const std::vector<std::u16string> commands = SweepCommands();
  const std::vector<std::u16string> baseline = Answers(commands);

  if (std::setlocale(LC_ALL, kCommaLocale) == nullptr) GTEST_SKIP() << kCommaLocale << " is not available";
  struct Restore {
    ~Restore() {
      std::setlocale(LC_ALL, "C");
      std::locale::global(std::locale::classic());
    }
  } restore;
#if !defined(_WIN32)  // MinGW's C++ library has no named locales, only the C runtime's
  std::locale::global(std::locale(kCommaLocale));
#endif
  ASSERT_TRUE(CommaDecimal());

  ExpectUnchanged(commands, baseline);
  std::thread([&] { ExpectUnchanged(commands, baseline); }).join();
}

TEST(LocaleIndependence, OneThreadInCommaLocaleChangesNoAnswer) {
  const std::vector<std::u16string> commands = SweepCommands();
  const std::vector<std::u16string> baseline = Answers(commands);

#if defined(_WIN32)
  // Windows' C runtime: a thread that asks for a locale of its own sets it alone.
  // msvcrt.dll's answer to the request tells whether it keeps locales per thread.
  const char *missing = nullptr;
  std::thread([&] {
    _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (_configthreadlocale(0) != _ENABLE_PER_THREAD_LOCALE) {
      missing = "a locale per thread";
      return;
    }
    if (std::setlocale(LC_ALL, kCommaLocale) == nullptr) {
      missing = kCommaLocale;
      return;
    }
    ASSERT_TRUE(CommaDecimal());
    ExpectUnchanged(commands, baseline);
  }).join();
  if (missing != nullptr) GTEST_SKIP() << missing << " is not available";
  EXPECT_FALSE(CommaDecimal());  // the other threads kept theirs
#else
  const locale_t comma = newlocale(LC_ALL_MASK, kCommaLocale, locale_t(nullptr));
  if (comma == locale_t(nullptr)) GTEST_SKIP() << kCommaLocale << " is not available";
  std::thread([&] {
    uselocale(comma);
    ASSERT_TRUE(CommaDecimal());
    ExpectUnchanged(commands, baseline);
    uselocale(LC_GLOBAL_LOCALE);
  }).join();
  freelocale(comma);
#endif
}

}  // namespace
