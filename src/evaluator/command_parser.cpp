#include "evaluator/command_parser.h"

#include <algorithm>
#include <cstring>

#include "evaluator/number_reader.h"

namespace kestrum {

int ParseCommand(std::string_view command, char (&FormulaName)[kFormulaNameSize],
                 double (&ParamValues)[kMaxParamValues]) {
  const std::string_view name = NextToken(command);
  if (name.empty()) return -1;
  const std::size_t kept = std::min(name.size(), kFormulaNameSize - 1);
  std::memcpy(FormulaName, name.data(), kept);
  FormulaName[kept] = '\0';

  int count = 0;
  for (std::string_view token = NextToken(command); !token.empty() && count < int(kMaxParamValues);
       token = NextToken(command))
    ParamValues[count++] = ReadNumber(token);
  return count;
}

}  // namespace kestrum
