// The formula reference in its two layouts, both built from the catalogue rows:
// the category listing (short labels, hyphens at each row's column) and the
// reference file's text (fuller labels, two more examples).
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrum {

// Receives a text one line at a time, in UTF-8, without its line end.
class LineSink {
 public:
  virtual void Line(std::string_view utf8) = 0;

 protected:
  ~LineSink() = default;
};

// The category listing: 77 lines.
void PrintFormulaCategories(LineSink &out);

// The listing's formula lines that contain `term`, ASCII letters compared
// without case, each category with a match under its heading and followed by a
// blank line. Returns the number of formula lines written.
std::size_t PrintMatchingFormulas(std::string_view term, LineSink &out);

// The reference file's text: 79 lines.
void PrintReferenceText(LineSink &out);

}  // namespace kestrum
