// Reading a command's values the way C's atof reads decimal text, without its locale.
#pragma once

#include "evaluator/command_parser.h"

namespace kestrum {

// Reads the values after the formula word into ParamValues; returns how many
// there are. Each value: leading white space skipped, then the longest prefix of
// the form [sign] digits [. digits] [e|E [sign] digits] with at least one
// mantissa digit, rounded to the nearest double; the rest of the token is
// ignored. A token without such a prefix (including "inf", "nan" and the
// hexadecimal part of "0x10") reads as 0. Out-of-range magnitudes read as
// infinity or zero.
int ReadValues(const CommandTokens &tokens, double (&ParamValues)[kMaxParamValues]);

}  // namespace kestrum
