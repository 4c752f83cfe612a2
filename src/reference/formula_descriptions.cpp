/*
 * Builds a table of UTF-8 descriptions from the catalogue once and hands out a span over it. The
 * constructor walks the categories and their rows in order, composing texts into strings the
 * object owns; each description then holds views into those strings or the catalogue. The object
 * must therefore stay where it was built, as the function-local static sees to.
 */
#include "reference/formula_descriptions.h"

#include <array>
#include <string>

#include "evaluator/answer_texts.h"
#include "evaluator/formula_catalogue.h"
#include "text/utf8.h"

namespace kestrum {

namespace {

// The UTF-8 texts of every row and category, held for the life of the program.
class Descriptions {
 public:
  Descriptions() {
    // Runs on across categories, giving each row its own index in the whole table.
    std::size_t next = 0;
    for (std::size_t c = 0; c < std::size(kCategories); ++c) {
      std::string_view heading = kCategories[c].listing_heading;
      if (heading.ends_with(':')) heading.remove_suffix(1);
      AppendWindows1252AsUtf8(heading, categories_[c]);
      for (const FormulaEntry &row : kCategories[c].rows) {
        // A reference, not a copy: the description below views these member strings, so they must
        // be complete before it is stored and unchanged after.
        Texts &texts = texts_[next];
        AppendWindows1252AsUtf8(row.listing.label, texts.listing_label);
        char line[kResultBufferSize];
        BoundedText<char> reference(line, std::size(line));
        AppendReferenceLine(reference, row);
        AppendWindows1252AsUtf8(std::string_view(line, reference.Finish()), texts.reference_line);
        for (std::size_t i = 0; i < row.quantities.count; ++i) {
          texts.value_quantities.append(i > 0 ? "|" : "").append(row.quantities.values[i].name);
          texts.value_units.append(i > 0 ? " " : "").append(row.quantities.values[i].unit);
        }
        described_[next++] = {row.name,          row.values,          std::size_t(row.arity),
                              row.layout.number_count,
                              categories_[c],    texts.listing_label, texts.reference_line,
                              texts.value_quantities, texts.value_units, row.quantities.result.name,
                              row.quantities.result.unit};
      }
    }
  }

  std::span<const FormulaDescription> all() const { return described_; }

 private:
  struct Texts {
    std::string listing_label;
    std::string reference_line;
    std::string value_quantities;
    std::string value_units;
  };
  std::array<std::string, std::size(kCategories)> categories_;
  std::array<Texts, kFormulaCount> texts_;
  std::array<FormulaDescription, kFormulaCount> described_;
};

// Command words and value names are ASCII, so they are their own UTF-8; and a
// reference line fits the buffer it is composed in.
static_assert([] {
  for (const FormulaEntry *row : FormulaCatalogue) {
    for (const char c : row->name)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    for (const char c : row->values)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    // Name, space, values, " - " and label: "velocity distance time - Velocity (v = d/t)" takes 8
    // + 1 + 13 + 3 + 18 = 43. At least one character of the buffer stays spare.
    if (row->name.size() + 1 + row->values.size() + 3 + row->reference_label.size() >= kResultBufferSize) return false;
  }
  return true;
}());

}  // namespace

std::span<const FormulaDescription> FormulaDescriptions() {
  static const Descriptions descriptions;
  return descriptions.all();
}

}  // namespace kestrum
