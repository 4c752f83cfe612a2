// Batch: one answer per line of input, in order.
#pragma once

#include <string_view>

#include "cli/output.h"

namespace kestrum::cli {

// Answers every line of `fd` on `out`, skipping blank lines and lines whose
// first non-blank character is '#'. `name` names the input in a read error.
// Returns the exit status.
int RunBatch(int fd, std::string_view name, Output &out, Output &err);

}  // namespace kestrum::cli
