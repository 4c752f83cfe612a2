/*
 * Turns the command line into one Options value, or into the Invalid mode with a message, by
 * running getopt_long over a copy of the argument pointers. The scan stops at the first mistake,
 * which the helpers put into words from the option table and the argument as typed. Arguments left
 * after the options become the one-shot command, unless an option has already chosen a mode. The
 * result's views and span point into the caller's arguments, which must outlive it. getopt_long
 * keeps its place in globals, so two parses must not overlap.
 */
#include "cli/options.h"

#include <getopt.h>

#include <charconv>
#include <iterator>

namespace kestrum::cli {

namespace {

// getopt_long's values for the options without a short form.
enum : int { kJson = 256, kValue, kList, kWriteReference, kVersion, kUnits, kTo };

// "+": options end at the first other argument, as POSIX has it, so that a
// command's values are never taken for options; ":": a missing value is told
// apart from an unknown option.
constexpr const char kShortOptions[] = "+:f:hj:u";
// A long option with a short form returns the same letter, so both spellings share a case in
// ParseOptions. The null entry ends the table for getopt_long and for the loop in
// LongOptionMistake.
constexpr option kLongOptions[] = {
    {"file", required_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"jobs", required_argument, nullptr, 'j'},
    {"json", no_argument, nullptr, kJson},
    {"line-buffered", no_argument, nullptr, 'u'},
    {"to", required_argument, nullptr, kTo},
    {"units", no_argument, nullptr, kUnits},
    {"list", optional_argument, nullptr, kList},
    {"value", no_argument, nullptr, kValue},
    {"version", no_argument, nullptr, kVersion},
    {"write-reference", optional_argument, nullptr, kWriteReference},
    {nullptr, 0, nullptr, 0},
};

// Starts from fresh Options, so nothing parsed before the mistake reaches the caller.
Options Invalid(std::string message) {
  Options options;
  options.mode = Mode::Invalid;
  options.error = std::move(message);
  return options;
}

// How the option of each mode is named in a message.
std::string_view OptionOf(Mode mode) {
  switch (mode) {
    case Mode::BatchFile: return "-f";
    case Mode::Listing: return "--list";
    case Mode::WriteReference: return "--write-reference";
    case Mode::Version: return "--version";
    case Mode::Usage: return "--help";
    default: return "";
  }
}

// Why getopt_long refused the long option `argument` ("--name" or
// "--name=value"): no option starts so, several do, or it takes no value.
std::string LongOptionMistake(std::string_view argument) {
  // For "--units=5" this takes 7 - 2 = 5 characters, "units". Without '=' the count is npos - 2,
  // still past the end, so the whole rest is taken.
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  std::string matches;
  int count = 0;
  for (const option *o = kLongOptions; o->name != nullptr; ++o) {
    const std::string_view candidate = o->name;
    // An exact name is neither unknown nor ambiguous, and a missing value is reported as ':', so
    // an unwanted value is what remains.
    if (candidate == name) return "option '--" + std::string(name) + "' takes no value";
    if (!candidate.starts_with(name)) continue;
    matches.append(count++ == 0 ? " --" : ", --").append(candidate);
  }
  // "--v" collects " --value, --version" and is ambiguous; "--vers=1" collects " --version" alone,
  // whose leading space substr(1) drops.
  if (count > 1) return "option '--" + std::string(name) + "' is ambiguous:" + matches;
  if (count == 1) return "option '" + matches.substr(1) + "' takes no value";
  return "unknown option '--" + std::string(name) + "'";
}

// A long option is shown as typed, a short one by its letter, since it may end a cluster: "-uf"
// without a file is reported as "-f". For a long option optopt holds its table value, so --jobs
// arrives here as 'j'.
std::string MissingValue(std::string_view option_argument, int short_option) {
  const std::string shown = option_argument.starts_with("--") ? std::string(option_argument.substr(0, option_argument.find('=')))
                                                              : std::string("-") + char(short_option);
  return "option " + shown +
         (short_option == 'j' ? " needs a number of jobs" : short_option == kTo ? " needs a unit" : " needs a file name");
}

// -j N: a whole number up to kMaxJobs.
bool ReadJobs(std::string_view text, unsigned &jobs) {
  // from_chars accepts no sign or leading space, and stop == end refuses "4x". "300" is stored
  // before the range check refuses it, so `jobs` counts only when this returns true.
  const char *end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  return !text.empty() && error == std::errc() && stop == end && jobs <= kMaxJobs;
}

}  // namespace

Options ParseOptions(std::span<const char *const> arguments) {
  // getopt_long wants argv as main has it: the program's name first, a null last.
  // It only reads them: in "+" order it never permutes.
  std::vector<char *> argv{const_cast<char *>("kestrum-physics")};
  for (const char *argument : arguments) argv.push_back(const_cast<char *>(argument));
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);

  Options options;
  const auto set_mode = [&options](Mode mode) {
    // Repeating a mode is allowed, which lets several -f options add up. An empty string means no
    // mistake.
    if (options.mode != Mode::Standard && options.mode != mode)
      return "options " + std::string(OptionOf(options.mode)) + " and " + std::string(OptionOf(mode)) +
             " do not go together";
    options.mode = mode;
    return std::string();
  };
  // Where the argument after --list or --write-reference would stand, when
  // the option was given without "=VALUE": that argument is its value.
  int optional_value_at = -1;
  std::string mistake;
  opterr = 0;  // the tool says what went wrong, in its own words
  optind = 0;  // a fresh scan (glibc and MinGW both reset on 0)
  for (;;) {
    // Taken before the call, which moves optind on once an argument is used up; within a cluster
    // such as -uf it stays.
    const int at = optind == 0 ? 1 : optind;  // the argument being read
    const int c = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (c == -1) {
      // A non-option argument, or the end: is it --list's TERM or --write-reference's DIR?
      const bool after_end_marker = optind > 1 && std::string_view(argv[optind - 1]) == "--";
      // After "--list ohm" the scan stops at index 2, the place noted, and ohm becomes the term.
      // In "--list -- ohm" the marker stands at 2 and the scan stops at 3, hence the + 1.
      const bool optional_value = optind < argc && (optind == optional_value_at ||
                                                    (after_end_marker && optind == optional_value_at + 1));
      if (!optional_value) break;
      (options.mode == Mode::Listing ? options.term : options.directory) = argv[optind++];
      optional_value_at = -1;
      // After "--" another call would read the remaining arguments as options again; without it,
      // options may still follow the value.
      if (after_end_marker) break;
      continue;
    }
    // Another option in between gives up the claim: in "--list -u ohm", ohm is left over and
    // refused as unexpected. This must come before the switch, where --list makes a new claim.
    optional_value_at = -1;
    const std::string_view argument = argv[at];
    switch (c) {
      case 'f':
        mistake = set_mode(Mode::BatchFile);
        options.files.push_back(optarg);
        break;
      case 'h':
        mistake = set_mode(Mode::Usage);
        break;
      case 'j':
        if (!ReadJobs(optarg, options.jobs))
          mistake = "invalid number of jobs '" + std::string(optarg) + "' (0 to " + std::to_string(kMaxJobs) +
                    "; 0 for the default)";
        break;
      case 'u':
        options.line_buffered = true;
        break;
      case kJson:
      case kValue: {
        const AnswerFormat format = c == kJson ? AnswerFormat::Json : AnswerFormat::Value;
        if (options.format != AnswerFormat::Text && options.format != format)
          mistake = "options --json and --value do not go together";
        options.format = format;
        break;
      }
      case kList:
      case kWriteReference:
        mistake = set_mode(c == kList ? Mode::Listing : Mode::WriteReference);
        (c == kList ? options.term : options.directory) = optarg != nullptr ? optarg : "";
        // optind already stands at the next argument. "--list=" gives an empty but non-null
        // optarg, so it claims nothing.
        if (optarg == nullptr) optional_value_at = optind;
        break;
      case kVersion:
        mistake = set_mode(Mode::Version);
        break;
      case kUnits:
        options.units = true;
        break;
      case kTo:
        options.units = true;
        options.result_unit = optarg;
        break;
      case ':':
        mistake = MissingValue(argument, optopt);
        break;
      // getopt_long gives the same '?' for each refusal of a long option, so the reason is worked
      // out from the argument's text. For a short one optopt has the letter, even inside a
      // cluster.
      default:  // '?'
        mistake = argument.starts_with("--") ? LongOptionMistake(argument)
                                             : std::string("unknown option '-") + char(optopt) + "'";
        break;
    }
    // Later options are not looked at, so a --help after a mistake does not print the usage.
    if (!mistake.empty()) return Invalid(std::move(mistake));
  }

  // optind counts the program's name and `arguments` does not: with "--units ohms_v 2 50" it is 2,
  // and the rest starts at arguments[1]. The span is cut from the caller's array because the local
  // argv ends with this function.
  const std::span<const char *const> rest = arguments.subspan(static_cast<std::size_t>(optind - 1));
  if (rest.empty()) return options;
  if (options.mode != Mode::Standard) return Invalid(std::string("unexpected argument '") + rest.front() + "'");
  options.mode = Mode::OneShot;
  options.words = rest;
  return options;
}

// Within 80 columns, checked by the tool's tests.
std::string_view UsageText() {
  return "Usage:\n"
         "  kestrum-physics WORD VALUE...    evaluate one command (ohms_v 2 50)\n"
         "  kestrum-physics help [WORD]      the category listing, or a formula's values\n"
         "  kestrum-physics                  a prompt on a terminal; otherwise one answer\n"
         "                                   per line of standard input\n"
         "  kestrum-physics -f FILE...       one answer per line of each FILE, in order\n"
         "  kestrum-physics --list [TERM]    the category listing, or its lines with TERM\n"
         "                                   (a category's name shows that category)\n"
         "  kestrum-physics --write-reference [DIR]\n"
         "                                   write physics_formulas_help.txt into DIR\n"
         "\n"
         "Options:\n"
         "  -f, --file=FILE        answer each line of FILE (-: standard input); may be\n"
         "                         given more than once\n"
         "      --json             each answer as one JSON object on a line\n"
         "      --value            only a result's value, in full precision (carnot_eff:\n"
         "                         both values); other answers go to standard error\n"
         "  -u, --line-buffered    write each answer at once, for a program reading them\n"
         "  -j, --jobs=N           answer a batch with N workers (0: the default)\n"
         "      --units            read values with units (2mA, 36km/h, 25degC) and\n"
         "                         'in UNIT' after a command: its result in UNIT\n"
         "      --to=UNIT          with --units, every result in UNIT\n"
         "      --list[=TERM]      as above\n"
         "      --write-reference[=DIR]\n"
         "                         as above\n"
         "  -h, --help             print this text\n"
         "      --version          print the version and the licence\n"
         "Long options may be shortened while no other starts the same (--vers).\n"
         "\n"
#if defined(_WIN32)
         "At the prompt: a command, help, help WORD, list [TERM], ans (the last\n"
         "result's value), units on|off, quit or exit (or Ctrl-Z then Enter).\n"
#else
         "At the prompt: a command, help, help WORD, list [TERM], ans (the last\n"
         "result's value), units on|off, quit or exit (or Ctrl-D).\n"
#endif
         "In batch, blank lines and lines starting with # are skipped.\n"
         "\n"
         "Exit status: 0 when every answer is a result or a help text; 1 when an\n"
         "answer is a usage, unknown-formula, invalid or too-long text, or no formula\n"
         "line contains TERM; 2 for a wrong option, an input that cannot be read, or\n"
         "an output or reference file that cannot be written.\n";
}

}  // namespace kestrum::cli
