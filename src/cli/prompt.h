// The interactive prompt.
#pragma once

#include "cli/output.h"

namespace kestrum::cli {

// Reads commands until quit, exit or the end of the input (Ctrl-D): help prints
// the category listing, list [TERM] the listing or its lines containing TERM,
// anything else is answered by the library. Returns the exit status.
int RunPrompt(Output &out, Output &err);

}  // namespace kestrum::cli
