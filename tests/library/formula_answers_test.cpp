// Every formula, through the exported entry, against answers worked out by hand
// in the written grouping with the published constants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_cases.h"
#include "calc_physics_entry.h"
#include "evaluator/formula_catalogue.h"
#include "wide_answer.h"

namespace kestrum::test {
namespace {

std::u16string Widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST(FormulaAnswers, EveryCaseAnswersAsWorkedOutByHand) { ExpectAnswers(CalcPhysics, kAnswerCases); }

// Whether the answer's first number has a digit other than zero: inf, nan and
// 0.000000 would stay the same under many a wrong compute function.
bool ShowsANonZeroNumber(std::u16string_view answer) {
  const std::size_t equals = answer.find(u" = ");
  if (equals == std::u16string_view::npos) return false;
  for (std::size_t i = equals + 3; i < answer.size(); ++i) {
    const char16_t c = answer[i];
    if (c >= u'1' && c <= u'9') return true;
    if (c != u'0' && c != u'.' && c != u'-') return false;
  }
  return false;
}

// A row without a hand-worked result would let a wrong compute function pass
// every test: the answer corpus only compares a build with itself.
TEST(FormulaAnswers, EveryRowHasAHandWorkedResult) {
  for (const FormulaEntry *row : FormulaCatalogue) {
    std::size_t results = 0;
    for (const AnswerCase &c : kAnswerCases)
      results += WordOf(c) == Widened(row->name) && !IsUsage(c) && ShowsANonZeroNumber(c.expected);
    EXPECT_GE(results, 1u) << "the formula '" << row->name
                           << "' has no hand-worked result in tests/library/answer_cases.h: add a typical command "
                              "and its exact answer (a finite number, not zero), worked out from the formula, under "
                              "its category";
  }
}

// And every case is about a row that exists, so a renamed or lost row shows.
TEST(FormulaAnswers, EveryCaseNamesARow) {
  std::vector<std::u16string> words;
  for (const FormulaEntry *row : FormulaCatalogue) words.push_back(Widened(row->name));
  for (const AnswerCase &c : kAnswerCases)
    EXPECT_NE(std::find(words.begin(), words.end(), WordOf(c)), words.end())
        << "no formula has the word of '" << Readable(c.command) << "'";
}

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
