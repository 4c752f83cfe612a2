// Prints the formula words, one per line, in catalogue order: the bash
// completion's word list is made from the catalogue itself when the project builds.
#include <cstdio>

#include "reference/formula_descriptions.h"

int main() {
  for (const kestrum::FormulaDescription &row : kestrum::FormulaDescriptions())
    std::printf("%.*s\n", static_cast<int>(row.word.size()), row.word.data());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
