// What kestrum-physics tells its caller when it ends.
#pragma once

namespace kestrum::cli {

enum ExitStatus : int {
  kSuccess = 0,    // every answer a result or a help text
  kNotAnswered = 1,  // a usage, unknown, invalid or too-long text; or no line matched
  kFailure = 2,    // a wrong option, unreadable input, output that could not be written
};

}  // namespace kestrum::cli
