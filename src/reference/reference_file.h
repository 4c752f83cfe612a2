// Writing the reference text to "physics_formulas_help.txt".
#pragma once

#include <string_view>

#include "reference/reference_texts.h"

namespace kestrum {

inline constexpr std::string_view kReferenceFileName = "physics_formulas_help.txt";

// Writes the reference file into `directory` (empty: the working folder) and one
// status line, the error line or the success line with its blank line, to
// `status`. The text goes to a temporary file beside the target, which replaces
// the target only when every write and the close succeeded: a failure leaves an
// existing reference file as it was. Returns whether the file was written.
bool WriteFormulaReference(std::string_view directory, LineSink &status);

}  // namespace kestrum
