// A large, fixed set of commands for comparing answers between targets: every
// formula with edge values and random values over many magnitudes, and for the
// rows that call sin, cos, asin, exp and pow, angles up to 1e300, arguments at
// the edges of their domains and results at overflow and underflow.
#pragma once

#include <string>
#include <vector>

namespace kestrum::corpus {

// The same commands, in the same order, on every target: built from a fixed
// seed with integer arithmetic only, every number written as decimal text.
std::vector<std::string> AnswerCorpusCommands();

}  // namespace kestrum::corpus
