#include "evaluator/command_parser.h"

#include <cstring>

#include "evaluator/number_reader.h"

namespace kestrum {

int ParseCommandInPlace(std::string_view command, std::string_view &name, double (&ParamValues)[kMaxParamValues]) {
  const std::string_view first = NextToken(command);
  if (first.empty()) return -1;
  name = first.substr(0, kFormulaNameSize - 1);

  int count = 0;
  for (std::string_view token = NextToken(command); !token.empty() && count < int(kMaxParamValues);
       token = NextToken(command))
    ParamValues[count++] = ReadNumber(token);
  return count;
}

int ParseCommand(std::string_view command, char (&FormulaName)[kFormulaNameSize],
                 double (&ParamValues)[kMaxParamValues]) {
  std::string_view name;
  const int count = ParseCommandInPlace(command, name, ParamValues);
  if (count < 0) return -1;
  std::memcpy(FormulaName, name.data(), name.size());
  FormulaName[name.size()] = '\0';
  return count;
}

}  // namespace kestrum
