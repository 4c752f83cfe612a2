// The command line of kestrum-physics.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/answer_format.h"

namespace kestrum::cli {

enum class Mode {
  Standard,        // no arguments: a prompt on a terminal, else batch from stdin
  BatchFile,       // -f FILE, once or more
  OneShot,         // WORD [VALUE...]
  Listing,         // --list [TERM]
  WriteReference,  // --write-reference [DIR]
  Version,         // --version
  Usage,           // --help
  Invalid,         // a mistake on the command line: `error` says which
};

// The most workers -j may ask for.
inline constexpr unsigned kMaxJobs = 256;

struct Options {
  Mode mode = Mode::Standard;
  bool line_buffered = false;             // -u: each answer written as soon as it is known
  AnswerFormat format = AnswerFormat::Text;  // --json, --value
  unsigned jobs = 0;                      // -j N: workers for a batch; 0 for the default
  bool units = false;                     // --units: values read with units, "in UNIT" after a command
  std::string_view result_unit;           // --to UNIT (implies --units): every result in UNIT
  std::vector<std::string_view> files;    // BatchFile, read in this order; "-" for standard input
  std::string_view term;                  // Listing; empty for the whole listing
  std::string_view directory;             // WriteReference; empty for the working folder
  std::span<const char *const> words;     // OneShot: the command's words
  std::string error;                      // Invalid
};

// GNU conventions (getopt_long): "--opt=value" and "--opt value", "-fFILE",
// clustered short options, unambiguous abbreviations of long ones. Options
// come first; the first other argument starts the command, so that values
// such as -2 after it are never taken for options. "--" ends the options.
// The optional TERM of --list and DIR of --write-reference may also be the
// argument right after the option.
Options ParseOptions(std::span<const char *const> arguments);

// The --help text.
std::string_view UsageText();

// The --version text: the version, and the copyright and licence lines of
// the project's LICENSE (generated when the project is configured).
std::string_view VersionText();

}  // namespace kestrum::cli
