#include "evaluator/command_parser.h"

#include <algorithm>
#include <cstring>

#include "evaluator/number_reader.h"

namespace kestrum {

namespace {

constexpr bool IsDelimiter(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view NextToken(std::string_view &rest) {
  std::size_t start = 0;
  while (start < rest.size() && IsDelimiter(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !IsDelimiter(rest[end])) ++end;
  const std::string_view token = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return token;
}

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
