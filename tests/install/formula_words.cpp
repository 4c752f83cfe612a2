// Prints the formula words, one per line, in catalogue order, as the rows give
// them at run time: the bash completion test checks against it the word list
// that the build read out of a compiled object.
#include <cstdio>

#include "reference/formula_descriptions.h"

int main() {
  for (const kestrum::FormulaDescription &row : kestrum::FormulaDescriptions())
    std::printf("%.*s\n", static_cast<int>(row.word.size()), row.word.data());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
