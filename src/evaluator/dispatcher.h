// Evaluating one narrow (Windows-1252) command into one answer text.
#pragma once

#include <cstddef>
#include <string_view>

#include "evaluator/command_parser.h"
#include "evaluator/result_writer.h"

namespace kestrum {

// What an answer is; a host reading only the text can tell the same apart.
enum class AnswerKind { Result, Help, Usage, Unknown, InvalidFormat, TooLong };

struct Evaluation {
  AnswerKind kind;
  std::size_t length;  // of the text written, terminator excluded
};

// A command is at most this many narrow characters. A longer one is refused
// rather than cut, since a cut command could compute a wrong result.
inline constexpr std::size_t kLongestCommand = 255;

// Parses `command`, finds its formula, checks the number of values, computes and
// writes exactly one text into `ResultBuffer`, replacing what it held.
Evaluation EvaluateCommand(std::string_view command, char (&ResultBuffer)[kResultBufferSize]);
// The same for a command already split into its tokens and within the bound,
// answered in Windows-1252 (char) or in UTF-16 (char16_t).
template <typename Char>
Evaluation EvaluateTokens(const CommandTokens &tokens, Char (&ResultBuffer)[kResultBufferSize]);
// The answer to a command over the bound.
template <typename Char>
Evaluation RefuseTooLong(Char (&ResultBuffer)[kResultBufferSize]);

extern template Evaluation EvaluateTokens(const CommandTokens &, char (&)[kResultBufferSize]);
extern template Evaluation EvaluateTokens(const CommandTokens &, char16_t (&)[kResultBufferSize]);
extern template Evaluation RefuseTooLong(char (&)[kResultBufferSize]);
extern template Evaluation RefuseTooLong(char16_t (&)[kResultBufferSize]);

}  // namespace kestrum
