// Prints the formula words, one per line, in catalogue order: the bash
// completion's word list is made from the catalogue itself when the project builds.
#include <cstdio>

#include "evaluator/formula_catalogue.h"

int main() {
  for (const kestrum::FormulaEntry *row : kestrum::FormulaCatalogue)
    std::printf("%.*s\n", static_cast<int>(row->name.size()), row->name.data());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
