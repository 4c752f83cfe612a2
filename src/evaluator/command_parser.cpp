/*
 * Splits a command into its formula word and values without copying: the tokens are views, so the
 * command text has to outlive them. ParseCommand copies out the name and leaves the numbers to
 * ReadValues.
 */
#include "evaluator/command_parser.h"

#include <cstring>

#include "evaluator/number_reader.h"

namespace kestrum {

void SplitCommand(std::string_view command, CommandTokens &tokens) {
  tokens.Clear();
  for (std::string_view token = NextToken(command); !token.empty() && tokens.count < tokens.kCapacity;
       token = NextToken(command))
    tokens.Add(token);
}

int ParseCommand(std::string_view command, char (&FormulaName)[kFormulaNameSize],
                 double (&ParamValues)[kMaxParamValues]) {
  const CommandTokens tokens = SplitCommand(command);
  if (tokens.count == 0) return -1;
  // Cut so that the terminator still fits.
  const std::string_view name = tokens[0].substr(0, kFormulaNameSize - 1);
  const int count = ReadValues(tokens, ParamValues);
  std::memcpy(FormulaName, name.data(), name.size());
  FormulaName[name.size()] = '\0';
  return count;
}

}  // namespace kestrum
