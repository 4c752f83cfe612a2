/*
 * Joins the words into one command, has it decoded and answered, and maps the outcome to an exit
 * status.
 */
#include "cli/one_shot.h"

#include <string>
#include <string_view>

#include "cli/answer.h"
#include "cli/exit_status.h"
#include "cli/unit_command.h"

namespace kestrum::cli {

int RunOneShot(std::span<const char *const> words, Output &out, Output &err) {
  // "help" alone is the listing, but as an answer to read, the library's own.
  if (words.size() == 1 && std::string_view(words.front()) == "help" && AnswerFormatInUse() == AnswerFormat::Text) {
    PrintFormulaCategories(out);
    return kSuccess;
  }
  std::string command;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) command += ' ';
    command += words[i];
  }
  CommandText text;
  DecodeCommand(command, text);
  const bool answered = AnswerCommand(text, {out, err, err});
  // The units line is extra text for a reader, so the other formats leave it out; an empty one
  // prints no blank line.
  if (AnswerFormatInUse() == AnswerFormat::Text)
    if (const std::string units = HelpUnitsLine(text); !units.empty()) out.Line(units);
  return answered ? kSuccess : kNotAnswered;
}

}  // namespace kestrum::cli
