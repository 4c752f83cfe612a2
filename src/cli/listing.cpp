/*
 * Prints the whole listing or the lines matching a term; a search that prints nothing becomes a
 * message and the not-answered status.
 */
#include "cli/listing.h"

#include <string>

#include "cli/exit_status.h"
#include "reference/reference_texts.h"

namespace kestrum::cli {

int ShowListing(std::string_view term, Output &out, Output &err) {
  if (term.empty()) {
    PrintFormulaCategories(out);
    return kSuccess;
  }
  if (PrintMatchingFormulas(term, out) > 0) return kSuccess;
  err.Line(std::string("No formula line contains '").append(term).append("'"));
  return kNotAnswered;
}

}  // namespace kestrum::cli
