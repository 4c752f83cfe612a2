// The category listing, whole or narrowed to a term.
#pragma once

#include <string_view>

#include "cli/output.h"

namespace kestrum::cli {

// Writes the whole listing when `term` is empty, else the formula lines that
// contain it under their headings; when none does, a one-line message on `err`.
// Returns the exit status.
int ShowListing(std::string_view term, Output &out, Output &err);

}  // namespace kestrum::cli
