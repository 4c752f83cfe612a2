#include "cli/prompt.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/answer.h"
#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/last_result_word.h"
#include "cli/line_editor.h"
#include "cli/listing.h"
#include "cli/prompt_words.h"
#include "cli/unit_command.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

constexpr const char *kPrompt = "physics> ";

// Where the prompt and its editing are drawn: standard output when it is a
// terminal; else, so that the answers alone go where standard output leads
// (`kestrum-physics | tee log`), the controlling terminal, or standard error
// when it is one.
class PromptTerminal {
 public:
  PromptTerminal() {
    if (isatty(STDOUT_FILENO)) return;
    opened_ = std::fopen("/dev/tty", "we");
    if (opened_ != nullptr)
      stream_ = opened_;
    else if (isatty(STDERR_FILENO))
      stream_ = stderr;
  }
  ~PromptTerminal() {
    if (opened_ != nullptr) std::fclose(opened_);
  }
  PromptTerminal(const PromptTerminal &) = delete;
  PromptTerminal &operator=(const PromptTerminal &) = delete;

  std::FILE *stream() const { return stream_; }
  // Ends the line the prompt stands on.
  void EndLine() const { [[maybe_unused]] const ssize_t written = write(fileno(stream_), "\n", 1); }

 private:
  std::FILE *opened_ = nullptr;
  std::FILE *stream_ = stdout;
};

// What the prompt adds to the listing that help shows.
constexpr std::string_view kPromptHelp[] = {
    "At this prompt: list [TERM] shows the listing, or its lines with TERM;",
    "ans stands for the last result's value (ohms_v 2 50, then power_elec ans 2);",
    "units on reads values with units (ohms_v 2mA 50kohm in mV), units off not;",
#if defined(_WIN32)
    "quit or exit (or Ctrl-Z then Enter) leaves.",
#else
    "quit or exit (or Ctrl-D) leaves.",
#endif
};

// Ctrl-Z at the start of a line, then Enter: the end of input at a Windows
// console, where Ctrl-D is a character like any other.
bool EndsInput(const CommandText &line) {
#if defined(_WIN32)
  return TrimBlanks(line.text()).starts_with(u'\x1a');
#else
  (void)line;
  return false;
#endif
}

// A command, with "ans" among its values standing for the last result's value.
void AnswerAtPrompt(const CommandText &line, const AnswerStreams &streams, Output &err) {
  static CommandText replaced;  // a command's worth of storage, kept for the session as the editor keeps its line
  double last;
  const bool has_last = LastResultValue(last);
  switch (const LastResultUse use = ReplaceLastResultWord(line, has_last, last, replaced)) {
    case LastResultUse::None:
      AnswerCommand(line, streams, kPromptWords);
      break;
    case LastResultUse::Replaced:
      AnswerCommand(replaced, streams, kPromptWords);
      break;
    default:
      err.Line(LastResultProblem(use));
      return;
  }
  if (AnswerFormatInUse() != AnswerFormat::Text) return;
  if (const std::string units = HelpUnitsLine(line); !units.empty()) streams.results.Line(units);
}

}  // namespace

int RunPrompt(Output &out, Output &err) {
  CatchPromptSignals();
  const PromptTerminal terminal;
  LineEditor editor({stdin, terminal.stream(), &err});
  const AnswerStreams streams{out, out, err};
  while (const CommandText *line = editor.Read(kPrompt)) {
    if (EndsInput(*line)) return kSuccess;  // Enter has ended the line already
    if (line->IsBlank()) continue;
    editor.Remember();
    if (line->IsComment()) continue;

    std::u16string_view rest = line->text();
    const std::u16string_view first = NextToken(rest);
    const std::u16string_view arguments = TrimBlanks(rest);
    if ((IsWord(first, "quit") || IsWord(first, "exit")) && arguments.empty()) return kSuccess;
    if (IsWord(first, "help") && arguments.empty()) {
      PrintFormulaCategories(out);
      for (const std::string_view help_line : kPromptHelp) out.Line(help_line);
    } else if (IsWord(first, "list")) {
      ShowListing(Utf16ToUtf8(arguments), out, err);
    } else if (IsWord(first, "units") && (IsWord(arguments, "on") || IsWord(arguments, "off") || arguments.empty())) {
      if (!arguments.empty()) SetUnitsReading(IsWord(arguments, "on"));
      out.Line(UnitsReadingInUse() ? "Units on: values may carry units, and 'in UNIT' converts a result"
                                   : "Units off: values are numbers in SI units");
    } else {
      AnswerAtPrompt(*line, streams, err);
    }
    if (out.error() != 0) return kSuccess;  // what became of the output is the caller's to report
  }
  terminal.EndLine();  // Ctrl-D leaves the cursor after the prompt
  if (StopRequested()) {
    // SIGTERM or SIGHUP: the history is kept; the caller learns how it ended.
    out.Flush();
    err.Flush();
    EndByStopSignal();
  }
  return kSuccess;
}

}  // namespace kestrum::cli
