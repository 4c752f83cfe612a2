// The command line of kestrum-physics.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrum::cli {

enum class Mode {
  Standard,        // no arguments: a prompt on a terminal, else batch from stdin
  BatchFile,       // -f FILE
  OneShot,         // WORD [VALUE...]
  Listing,         // --list [TERM]
  WriteReference,  // --write-reference [DIR]
  Version,         // --version
  Usage,           // --help
  Invalid,         // a mistake on the command line: `error` says which
};

struct Options {
  Mode mode = Mode::Standard;
  bool line_buffered = false;          // -u: each answer written as soon as it is known
  std::string_view file;               // BatchFile; "-" for standard input
  std::string_view term;               // Listing; empty for the whole listing
  std::string_view directory;          // WriteReference; empty for the working folder
  std::span<const char *const> words;  // OneShot: the command's words
  std::string error;                   // Invalid
};

// Options come first; the first other argument starts the command, so that
// values such as -2 after it are never taken for options. "--" ends the options.
// -u (--line-buffered) goes with any of the others, before or after it.
Options ParseOptions(std::span<const char *const> arguments);

// The --help text.
std::string_view UsageText();

}  // namespace kestrum::cli
