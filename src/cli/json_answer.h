// An answer as one line of JSON, for a program to read (--json). A result:
//   {"formula":"ohms_v","label":"Voltage","value":100,"unit":"V","text":"Voltage = 100.000000 V"}
// with, for a row that prints two numbers, "values": each number's label,
// value and unit. Any other answer: its kind ("help", "usage", "unknown",
// "invalid_format", "too_long") and the library's text; an unknown word's
// answer also the words that may have been meant ("suggestions") and, for
// one of the prompt's words typed elsewhere, where to look instead ("hint").
// A value is the shortest text that reads back as the same double, null for
// an infinity or NaN, which JSON cannot write.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "evaluator/dispatcher.h"

namespace kestrum::cli {

struct JsonAnswerParts {
  Evaluation answer;
  std::string_view text;  // the library's, Windows-1252
  const double *numbers;  // a result's, as many as its row prints
  std::span<const std::string_view> suggestions;
  std::string_view hint;
};

std::string JsonAnswer(const JsonAnswerParts &parts);

// Appends `utf8` to `json` as a JSON string, quotes included: '"', '\\' and
// every control character escaped, an invalid UTF-8 sequence as U+FFFD; so
// the line is valid JSON whatever the text held.
void AppendJsonString(std::string &json, std::string_view utf8);

}  // namespace kestrum::cli
