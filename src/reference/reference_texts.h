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

// The category listing: a line for each row, under its category's heading.
void PrintFormulaCategories(LineSink &out);

// Where `term` names categories (ASCII letters compared without case): each
// named category whole, as in the listing. A term names the category whose
// listing heading it is, colon left out ("waves & optics", "astronomy"), or
// else every category with it as a word of that heading ("optics"). Otherwise
// the listing's formula lines that contain `term`, letters compared the same
// way. Each category shown stands under its heading and is followed by a blank
// line. Returns the number of formula lines written.
std::size_t PrintMatchingFormulas(std::string_view term, LineSink &out);

// The reference file's text: a line for each row, under its category's heading.
void PrintReferenceText(LineSink &out);

}  // namespace kestrum
