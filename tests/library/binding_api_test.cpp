// What bindings build on: the rows described in UTF-8, and a formula's numbers
// before they are written as text, with the library's own texts when the word
// or the number of values is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "answer_cases.h"
#include "evaluator/dispatcher.h"
#include "evaluator/formula_catalogue.h"
#include "reference/formula_descriptions.h"
#include "text/utf8.h"

namespace kestrum::test {
namespace {

std::string Narrow(std::u16string_view ascii) {
  std::string narrow;
  for (const char16_t c : ascii) narrow.push_back(static_cast<char>(c));
  return narrow;
}

// The library's narrow answer to `command`, in UTF-8.
std::string AnswerUtf8(std::string_view command) {
  char result[kResultBufferSize];
  const Evaluation answer = EvaluateCommand(command, result);
  std::string utf8;
  AppendWindows1252AsUtf8(std::string_view(result, answer.length), utf8);
  return utf8;
}

// A row found by its word, never by its place: rows may be added anywhere.
const FormulaDescription &Described(std::string_view word) {
  for (const FormulaDescription &row : FormulaDescriptions())
    if (row.word == word) return row;
  ADD_FAILURE() << "no row describes " << word;
  static const FormulaDescription kNone{};
  return kNone;
}

TEST(FormulaDescriptions, DescribeEveryRowInCatalogueOrder) {
  const auto rows = FormulaDescriptions();
  ASSERT_EQ(rows.size(), kFormulaCount);
  const FormulaDescription &velocity = Described("velocity");
  EXPECT_EQ(velocity.value_names, "distance time");
  EXPECT_EQ(velocity.arity, 2u);
  EXPECT_EQ(velocity.result_count, 1u);
  EXPECT_EQ(velocity.category, "MECHANICS");
  EXPECT_EQ(velocity.listing_label, "Velocity (v = d/t)");
  EXPECT_EQ(velocity.reference_line, "velocity distance time - Velocity (v = d/t)");
  // Windows-1252 texts arrive in UTF-8.
  EXPECT_EQ(Described("kinetic_energy").listing_label, "Kinetic Energy (KE = \u00BDmv\u00B2)");
  EXPECT_EQ(Described("carnot_eff").result_count, 2u);
  EXPECT_EQ(Described("hubble").category, "ASTRONOMY");

  // In the catalogue's order, each category's rows together under its name.
  std::size_t next = 0;
  for (const Category &category : kCategories) {
    const std::string_view heading = category.listing_heading.substr(0, category.listing_heading.size() - 1);
    for (const FormulaEntry &row : category.rows) {
      ASSERT_LT(next, rows.size());
      EXPECT_EQ(rows[next].word, row.name);
      EXPECT_EQ(rows[next].category, heading) << row.name;
      ++next;
    }
  }
  for (const FormulaDescription &row : rows) {
    // Each line is what "help WORD" answers.
    EXPECT_EQ(row.reference_line, AnswerUtf8("help " + std::string(row.word))) << row.word;
    EXPECT_EQ(row.arity, std::size_t(std::count(row.value_names.begin(), row.value_names.end(), ' ') + 1));
  }
  // The same storage on every call.
  EXPECT_EQ(FormulaDescriptions().data(), rows.data());
}

// Every result case of every category: the numbers, printed with the row's own
// format by the C library, are the library's answer.
TEST(FormulaNumbers, PrintAsTheAnswerShows) {
  std::size_t compared = 0;
  for (const AnswerCase &c : kAnswerCases) {
    const std::string command = Narrow(c.command);
    std::string_view rest = command;
    const std::string_view word = NextToken(rest);
    std::vector<double> values;
    for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest))
      values.push_back(std::strtod(std::string(token).c_str(), nullptr));
    char refusal_text[kResultBufferSize];
    Evaluation refusal{};
    const FormulaEntry *row = FindRowFor(word, values.size(), refusal_text, refusal);
    if (row == nullptr) {
      EXPECT_EQ(refusal.kind, AnswerKind::Usage) << command;
      EXPECT_EQ(std::string_view(refusal_text, refusal.length), Narrow(c.expected));
      continue;
    }
    double numbers[kMaxResultNumbers] = {};
    const std::size_t count = ComputeNumbers(*row, values.data(), numbers);
    ASSERT_EQ(count, row->layout.number_count);
    // glibc writes a negative NaN as "-nan", the library as "nan"; and a
    // text too wide for the buffer changes notation.
    if (std::isnan(numbers[0])) continue;
    char printed[256];
    const std::string format(row->result_format);
    const int length = count == 1 ? std::snprintf(printed, sizeof printed, format.c_str(), numbers[0])
                                  : std::snprintf(printed, sizeof printed, format.c_str(), numbers[0], numbers[1]);
    if (length >= int(kResultBufferSize)) continue;
    char answer[kResultBufferSize];
    const Evaluation evaluation = EvaluateCommand(command, answer);
    EXPECT_EQ(std::string_view(printed), std::string_view(answer, evaluation.length)) << command;
    ++compared;
  }
  EXPECT_GT(compared, kFormulaCount);
}

TEST(FormulaNumbers, WrongWordsAndCountsGetTheLibrarysTexts) {
  struct Case {
    std::string word;
    std::size_t value_count;
    AnswerKind kind;
    std::string expected;
  };
  const std::string long_word(80, 'x');
  const Case kCases[] = {
      {"velocity", 1, AnswerKind::Usage, "Usage: velocity distance time"},
      {"velocity", 3, AnswerKind::Usage, "Usage: velocity distance time"},
      {"carnot_eff", 0, AnswerKind::Usage, "Usage: carnot_eff hot_temp cold_temp"},
      {"Velocity", 2, AnswerKind::Unknown, "Unknown formula: VelocityType 'help' for available formulas"},
      // help is the command's word, not a formula's
      {"help", 1, AnswerKind::Unknown, "Unknown formula: helpType 'help' for available formulas"},
      {"", 2, AnswerKind::Unknown, "Unknown formula: Type 'help' for available formulas"},
      // echoed as the command's word is, cut to fit
      {long_word, 1, AnswerKind::Unknown, AnswerUtf8(long_word + " 1")},
  };
  for (const Case &c : kCases) {
    char text[kResultBufferSize];
    Evaluation refusal{};
    EXPECT_EQ(FindRowFor(c.word, c.value_count, text, refusal), nullptr) << c.word;
    EXPECT_EQ(refusal.kind, c.kind) << c.word;
    EXPECT_EQ(std::string_view(text, refusal.length), c.expected) << c.word;
  }
  char text[kResultBufferSize];
  Evaluation refusal{};
  const FormulaEntry *carnot = FindRowFor("carnot_eff", 2, text, refusal);
  ASSERT_NE(carnot, nullptr);
  const double values[] = {500, 300};
  double numbers[kMaxResultNumbers];
  ASSERT_EQ(ComputeNumbers(*carnot, values, numbers), 2u);
  EXPECT_EQ(numbers[0], 1.0 - (300.0 / 500.0));
  EXPECT_EQ(numbers[1], (1.0 - (300.0 / 500.0)) * 100.0);
}

}  // namespace
}  // namespace kestrum::test
