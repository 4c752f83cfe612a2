// Writing the reference text to "physics_formulas_help.txt".
#pragma once

#include <string>
#include <string_view>

#include "reference/reference_texts.h"

namespace kestrum {

inline constexpr std::string_view kReferenceFileName = "physics_formulas_help.txt";

// The reference file's path in `directory` (empty: the working folder).
std::string ReferenceFilePath(std::string_view directory);

// Writes the reference file into `directory` (empty: the working folder) and one
// status line, the error line or the success line with its blank line, to
// `status`. Returns 0, or the errno of what failed.
//
// A symbolic link at the path is followed: the file it leads to is written and
// the link stays. The text goes to a temporary file beside that file, which
// replaces it only when every write and the close succeeded, so a failure
// leaves an existing reference file as it was. Replacing never gives more than
// writing the file would: a file the user could not open for writing is
// refused (EACCES, or EROFS), and one the new file could not take the owner
// and group of, or that is not a regular file, or whose folder the user may
// not write, is written in place instead.
int WriteFormulaReference(std::string_view directory, LineSink &status);

}  // namespace kestrum
