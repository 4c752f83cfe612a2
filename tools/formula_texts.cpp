// Prints one text made from the formula rows, named by its argument, for the
// committed files that name the formulas (tools/formula_texts.py puts each
// between its markers and checks that none is stale):
//   count       the number of rows
//   categories  the number of categories
//   tables      the Markdown tables of the rows by category
//   commands    a typical command per row: its first hand-worked result
// It stands on the catalogue's headers and the text layer alone, not on the
// evaluator's compiled part, so that it still builds when the library's row
// count guard (evaluator/dispatcher.cpp) waits for it to be run.
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "evaluator/formula_catalogue.h"
#include "text/utf8.h"
#include "../tests/library/answer_cases.h"

namespace {

using kestrum::Category;
using kestrum::FormulaEntry;

std::string Utf8(std::string_view windows1252) {
  std::string text;
  kestrum::AppendWindows1252AsUtf8(windows1252, text);
  return text;
}

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void PrintTables() {
  bool first = true;
  for (const Category &category : kestrum::kCategories) {
    std::string_view heading = category.listing_heading;
    if (heading.ends_with(':')) heading.remove_suffix(1);
    Print(first ? "" : "\n");
    first = false;
    Print("## " + std::string(heading) + "\n\n");
    Print("| Command | Values | Computes | Answer format |\n|---|---|---|---|\n");
    for (const FormulaEntry &row : category.rows)
      Print("| `" + std::string(row.name) + "` | " + std::string(row.values) + " | " + Utf8(row.reference_label) +
            " | `" + Utf8(row.result_format) + "` |\n");
  }
}

// The table's commands are ASCII.
std::string Narrow(std::u16string_view ascii) { return std::string(ascii.begin(), ascii.end()); }

bool PrintCommands() {
  bool every_row = true;
  for (const FormulaEntry *row : kestrum::FormulaCatalogue) {
    bool found = false;
    for (const kestrum::test::AnswerCase &c : kestrum::test::kAnswerCases)
      if (!found && Narrow(kestrum::test::WordOf(c)) == row->name && !kestrum::test::IsUsage(c)) {
        Print(Narrow(c.command) + "\n");
        found = true;
      }
    if (!found) {
      std::fprintf(stderr, "formula_texts: '%.*s' has no hand-worked result in tests/library/answer_cases.h\n",
                   static_cast<int>(row->name.size()), row->name.data());
      every_row = false;
    }
  }
  return every_row;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string_view kind = argc == 2 ? argv[1] : "";
  bool printed = true;
  if (kind == "count")
    Print(std::to_string(kestrum::kFormulaCount) + "\n");
  else if (kind == "categories")
    Print(std::to_string(std::size(kestrum::kCategories)) + "\n");
  else if (kind == "tables")
    PrintTables();
  else if (kind == "commands")
    printed = PrintCommands();
  else {
    std::fprintf(stderr, "usage: formula_texts count|categories|tables|commands\n");
    return 2;
  }
  return printed && std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
