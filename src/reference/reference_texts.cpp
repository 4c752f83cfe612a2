#include "reference/reference_texts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "evaluator/answer_texts.h"
#include "evaluator/formula_catalogue.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace kestrum {

namespace {

constexpr std::string_view kUsageLine = "Usage: FormulaName parameter1 parameter2 ...";

// A worked example: the command padded to where its arrow stands, and what it
// computes. The listing shows only the first three.
struct Example {
  std::string_view command;
  std::string_view outcome;
  bool in_listing;
};

constexpr Example kExamples[] = {
    {"velocity 100 5        ", "v = 100m / 5s = 20 m/s", true},
    {"ohms_v 2 50          ", "V = 2A * 50? = 100V", true},
    {"kinetic_energy 10 30 ", "KE = \xBD * 10kg * (30m/s)\xB2 = 4500J", true},
    {"force_ma 5 9.8       ", "F = 5kg * 9.8m/s\xB2 = 49N", false},
    {"photon_energy 5e14   ", "E = h * 5\xD7" "10\xB9?Hz", false},
};

// Longer than any line of either layout.
constexpr std::size_t kLineCapacity = 128;

// Hands Windows-1252 lines to a sink in UTF-8.
class Utf8Lines {
 public:
  explicit Utf8Lines(LineSink &sink) : sink_(sink) {}

  // The line in UTF-8, valid until the next call.
  std::string_view Encode(std::string_view narrow) {
    utf8_.clear();
    AppendWindows1252AsUtf8(narrow, utf8_);
    return utf8_;
  }
  // Composes a line in a bounded buffer and encodes it.
  template <typename Compose>
  std::string_view Encode(Compose compose) {
    char buffer[kLineCapacity];
    BoundedText<char> text(buffer, sizeof buffer);
    compose(text);
    return Encode(std::string_view(buffer, text.Finish()));
  }
  void Send(std::string_view utf8) { sink_.Line(utf8); }
  void Line(std::string_view narrow) { Send(Encode(narrow)); }

 private:
  LineSink &sink_;
  std::string utf8_;
};

// "  velocity distance time                    - Velocity (v = d/t)"
void AppendListingLine(BoundedText<char> &text, const FormulaEntry &row) {
  constexpr std::string_view kIndent = "  ";
  constexpr std::string_view kSpaces = "                                                  ";
  const std::size_t width = kIndent.size() + row.name.size() + 1 + row.values.size();
  const std::size_t column = static_cast<std::size_t>(row.listing.hyphen_column);
  const std::size_t padding = column > width ? column - width : 1;
  text.Append(kIndent).Append(row.name).Append(" ").Append(row.values);
  text.Append(kSpaces.substr(0, padding)).Append("- ").Append(row.listing.label);
}

std::string_view ListingLine(Utf8Lines &out, const FormulaEntry &row) {
  return out.Encode([&row](BoundedText<char> &text) { AppendListingLine(text, row); });
}

// Each category's heading, its formula lines and a blank line.
template <typename FormulaLine>
void PrintCategories(Utf8Lines &out, std::string_view Category::*heading, FormulaLine formula_line) {
  for (const Category &category : kCategories) {
    out.Line(category.*heading);
    for (const FormulaEntry &row : category.rows) out.Send(formula_line(row));
    out.Line("");
  }
}

void PrintExample(Utf8Lines &out, std::string_view indent, const Example &example, std::string_view arrow) {
  out.Send(out.Encode([&](BoundedText<char> &text) {
    text.Append(indent).Append(example.command).Append(arrow).Append(example.outcome);
  }));
}

bool ContainsIgnoringCase(std::string_view text, std::string_view term) {
  if (term.size() > text.size()) return false;
  for (std::size_t start = 0; start + term.size() <= text.size(); ++start) {
    std::size_t i = 0;
    while (i < term.size() && AsciiLower(text[start + i]) == AsciiLower(term[i])) ++i;
    if (i == term.size()) return true;
  }
  return false;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ContainsIgnoringCase(a, b);
}

// A category's name is its listing heading without the colon ("WAVES &
// OPTICS"); the words of that name ("OPTICS") name it too.
std::string_view NameOf(const Category &category) {
  std::string_view name = category.listing_heading;
  if (name.ends_with(':')) name.remove_suffix(1);
  return name;
}

bool HasWord(std::string_view name, std::string_view term) {
  for (std::string_view rest = name; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (EqualIgnoringCase(rest.substr(0, space), term)) return true;
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return false;
}

// The categories `term` names: the one whose name it is; else every one with
// it among the words of its name ("mechanics" is the one category, "physics"
// the other). None when the term names no category.
std::vector<const Category *> CategoriesNamed(std::string_view term) {
  std::vector<const Category *> named;
  for (const Category &category : kCategories)
    if (EqualIgnoringCase(NameOf(category), term)) return {&category};
  for (const Category &category : kCategories)
    if (term != "&" && HasWord(NameOf(category), term)) named.push_back(&category);
  return named;
}

}  // namespace

void PrintFormulaCategories(LineSink &sink) {
  Utf8Lines out(sink);
  out.Line("");
  out.Line("=== Available Formula Categories ===");
  out.Line(kUsageLine);
  out.Line("");
  PrintCategories(out, &Category::listing_heading, [&out](const FormulaEntry &row) { return ListingLine(out, row); });
  out.Line("Examples:");
  for (const Example &example : kExamples)
    if (example.in_listing) PrintExample(out, "  ", example, "-> calculates ");
  out.Line("");
}

std::size_t PrintMatchingFormulas(std::string_view term, LineSink &sink) {
  Utf8Lines out(sink);
  const std::vector<const Category *> named = CategoriesNamed(term);
  const auto is_named = [&named](const Category &category) {
    return std::find(named.begin(), named.end(), &category) != named.end();
  };
  std::size_t matches = 0;
  std::string line;
  for (const Category &category : kCategories) {
    if (!named.empty() && !is_named(category)) continue;
    std::size_t category_matches = 0;
    for (const FormulaEntry &row : category.rows) {
      // The term arrives in UTF-8, so it is looked for in the UTF-8 line.
      line = ListingLine(out, row);
      if (named.empty() && !ContainsIgnoringCase(line, term)) continue;
      if (category_matches++ == 0) out.Line(category.listing_heading);
      out.Send(line);
    }
    if (category_matches > 0) out.Line("");
    matches += category_matches;
  }
  return matches;
}

void PrintReferenceText(LineSink &sink) {
  Utf8Lines out(sink);
  out.Line("=== Kestrum Comprehensive Physics Calculator - Complete Formula Reference ===");
  out.Line("");
  out.Line(kUsageLine);
  out.Line("");
  PrintCategories(out, &Category::reference_heading, [&out](const FormulaEntry &row) {
    return out.Encode([&row](BoundedText<char> &text) { AppendReferenceLine(text, row); });
  });
  out.Line("EXAMPLES:");
  for (const Example &example : kExamples) PrintExample(out, "", example, "-> ");
  out.Line("");
}

}  // namespace kestrum
