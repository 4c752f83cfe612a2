// The common line found in one pass: plain ASCII (no NUL, no CR but one just
// before the line end, nothing above 0x7F) up to its '\n', with its tokens.
// Such a line needs no decoding and no copy: its bytes are its narrow text,
// and its tokens, found in the same pass, are those SplitCommand finds.
#pragma once

#include <cstddef>
#include <string_view>

#include "evaluator/command_parser.h"

namespace kestrum::cli {

struct PlainLine {
  std::string_view text;  // the line without its line end (and a CR before it)
  std::size_t length;     // the bytes taken, the line end included
};

// Scans `input` for a plain line that ends within it, eight bytes at a time,
// finding its line end, checking its bytes and marking its tokens' bounds
// together (by the carry-free byte tests). Fills `tokens` and returns true
// when `input` starts with such a line; false when its first line is not
// plain or does not end within it, leaving the line to the full decoding.
bool ScanPlainLine(std::string_view input, PlainLine &line, CommandTokens &tokens);

}  // namespace kestrum::cli
