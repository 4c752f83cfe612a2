// One command from the command line's words.
#pragma once

#include <span>

#include "cli/output.h"

namespace kestrum::cli {

// "help" alone prints the category listing; anything else is one command, its
// words joined by single spaces. A result or help text goes to `out`, any other
// text to `err`. Returns the exit status.
int RunOneShot(std::span<const char *const> words, Output &out, Output &err);

}  // namespace kestrum::cli
