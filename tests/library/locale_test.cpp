// A host that has set a comma-decimal locale still gets points in its answers,
// and its commands are still read with a decimal point.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>

#include "answer_cases.h"
#include "calc_physics_entry.h"
#include "wide_answer.h"

// With LOCPATH set, glibc's newlocale does not free its copy of the search
// path. That leak is not the library's, so the leak checker, where there is
// one, looks away while the locale is made.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace kestrum::test {
namespace {

void SetGlobalLocale(const char *name) {
  if (__lsan_disable != nullptr) __lsan_disable();
  std::locale::global(std::locale(name));
  if (__lsan_enable != nullptr) __lsan_enable();
}

TEST(CommaDecimalLocale, AnswersAreUnchanged) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  SetGlobalLocale("de_DE.UTF-8");
  char probe[8];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the locale did not take effect";

  ExpectAnswers(CalcPhysics, kAnswerCases);
  constexpr AnswerCase kCases[] = {
      {u"velocity 1,5 1", u"Velocity = 1.000000 m/s"},
      {u"velocity 2.5 1", u"Velocity = 2.500000 m/s"},
      {u"velocity 1e300 1", u"Velocity = 1.000000e+300 m/s"},
      {u"carnot_eff 1 1e25", u"Carnot Efficiency = -1.000000e+25 (-1.000000e+27%)"},
  };
  ExpectAnswers(CalcPhysics, kCases);

  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace kestrum::test
