#include "cli/options.h"

namespace kestrum::cli {

namespace {

Options Invalid(std::string message) {
  Options options;
  options.mode = Mode::Invalid;
  options.error = std::move(message);
  return options;
}

bool IsLineBuffered(std::string_view argument) { return argument == "-u" || argument == "--line-buffered"; }

// Takes the -u options off the front of `arguments`.
void TakeLineBuffered(std::span<const char *const> &arguments, Options &options) {
  while (!arguments.empty() && IsLineBuffered(arguments.front())) {
    options.line_buffered = true;
    arguments = arguments.subspan(1);
  }
}

// Options that take no value, or an optional one, allow nothing after them but -u.
Options ExpectEnd(Options options, std::span<const char *const> rest) {
  TakeLineBuffered(rest, options);
  if (!rest.empty()) return Invalid(std::string("unexpected argument '") + rest.front() + "'");
  return options;
}

}  // namespace

Options ParseOptions(std::span<const char *const> arguments) {
  Options options;
  TakeLineBuffered(arguments, options);
  if (arguments.empty()) return options;
  const std::string_view first = arguments.front();
  std::span<const char *const> rest = arguments.subspan(1);
  const auto optional_value = [&rest]() -> std::string_view {
    if (rest.empty() || IsLineBuffered(rest.front())) return {};
    const std::string_view value = rest.front();
    rest = rest.subspan(1);
    return value;
  };

  if (first == "--") {
    options.mode = rest.empty() ? Mode::Standard : Mode::OneShot;
    options.words = rest;
    return options;
  }
  if (first.empty() || first.front() != '-') {
    options.mode = Mode::OneShot;
    options.words = arguments;
    return options;
  }
  if (first == "-f") {
    if (rest.empty()) return Invalid("option -f needs a file name");
    options.mode = Mode::BatchFile;
    options.file = optional_value();
    return ExpectEnd(std::move(options), rest);
  }
  if (first == "--list") {
    options.mode = Mode::Listing;
    options.term = optional_value();
    return ExpectEnd(std::move(options), rest);
  }
  if (first == "--write-reference") {
    options.mode = Mode::WriteReference;
    options.directory = optional_value();
    return ExpectEnd(std::move(options), rest);
  }
  if (first == "--version") {
    options.mode = Mode::Version;
    return ExpectEnd(std::move(options), rest);
  }
  if (first == "--help" || first == "-h") {
    options.mode = Mode::Usage;
    return ExpectEnd(std::move(options), rest);
  }
  return Invalid(std::string("unknown option '") + arguments.front() + "'");
}

std::string_view UsageText() {
  return "Usage:\n"
         "  kestrum-physics WORD VALUE...       evaluate one command, e.g. kestrum-physics ohms_v 2 50\n"
         "  kestrum-physics help [WORD]         the category listing, or one formula's values\n"
         "  kestrum-physics                     an interactive prompt on a terminal;\n"
         "                                      otherwise one answer per line of standard input\n"
         "  kestrum-physics -f FILE             one answer per line of FILE (-: standard input)\n"
         "  kestrum-physics --list [TERM]       the category listing, or its lines containing TERM\n"
         "  kestrum-physics --write-reference [DIR]\n"
         "                                      write physics_formulas_help.txt into DIR (default: here)\n"
         "  kestrum-physics --version           print the version\n"
         "  kestrum-physics --help, -h          print this text\n"
         "\n"
         "  -u, --line-buffered                 before or after any of these: write each\n"
         "                                      answer at once, for a program reading them\n"
         "\n"
         "At the prompt: a command, help, help WORD, list [TERM], quit or exit (or Ctrl-D).\n"
         "In batch, blank lines and lines starting with # are skipped.\n"
         "\n"
         "Exit status: 0 when every answer is a result or a help text; 1 when an answer is a\n"
         "usage, unknown-formula, invalid or too-long text, or no formula line contains TERM;\n"
         "2 for a wrong option, an input that cannot be read, or an output or reference file\n"
         "that cannot be written.\n";
}

}  // namespace kestrum::cli
