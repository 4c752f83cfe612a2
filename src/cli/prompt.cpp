#include "cli/prompt.h"

#include <string>

#include "cli/answer.h"
#include "cli/exit_status.h"
#include "cli/line_editor.h"
#include "cli/listing.h"
#include "cli/prompt_words.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

constexpr const char *kPrompt = "physics> ";

}  // namespace

int RunPrompt(Output &out, Output &err) {
  LineEditor editor;
  const AnswerStreams streams{out, out, err};
  while (const CommandText *line = editor.Read(kPrompt)) {
    if (line->IsBlank()) continue;
    editor.Remember();
    if (line->IsComment()) continue;

    std::u16string_view rest = line->text();
    const std::u16string_view first = NextToken(rest);
    const std::u16string_view arguments = TrimBlanks(rest);
    if ((IsWord(first, "quit") || IsWord(first, "exit")) && arguments.empty()) return kSuccess;
    if (IsWord(first, "help") && arguments.empty())
      PrintFormulaCategories(out);
    else if (IsWord(first, "list"))
      ShowListing(Utf16ToUtf8(arguments), out, err);
    else
      AnswerCommand(*line, streams, kPromptWords);
    if (out.error() != 0) return kSuccess;  // what became of the output is the caller's to report
  }
  out.Line("");  // Ctrl-D leaves the cursor after the prompt
  return kSuccess;
}

}  // namespace kestrum::cli
