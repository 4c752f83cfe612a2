// How the tool writes its answers.
#pragma once

namespace kestrum::cli {

enum class AnswerFormat {
  Text,   // the library's texts, as a host receives them
  Json,   // one JSON object an answer (cli/json_answer.h)
  Value,  // a result's value(s) alone, in full precision
};

}  // namespace kestrum::cli
