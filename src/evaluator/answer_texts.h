// The fixed answer texts, and the texts composed from a catalogue row.
#pragma once

#include <cstddef>
#include <string_view>

#include "evaluator/formula_entry.h"
#include "evaluator/result_writer.h"

namespace kestrum {

inline constexpr std::string_view kInvalidFormatText = "Invalid command format. Use: FormulaName value1 value2 ...";
inline constexpr std::string_view kTooLongText = "Command too long: at most 255 characters";
inline constexpr std::string_view kUnknownPrefix = "Unknown formula: ";
inline constexpr std::string_view kUnknownSuffix = "Type 'help' for available formulas";
// Its count is the catalogue's row count, which the dispatcher checks.
inline constexpr std::string_view kHelpText = "54 formulas. Type a formula word alone, or help WORD, to see its values";
inline constexpr std::string_view kHelpUsageText = "Usage: help [formula]";

// An unknown name is echoed whole up to this length, else cut with "...",
// so that the unknown-formula text stays within the result buffer.
inline constexpr std::size_t kEchoedNameLimit = kResultBufferSize - 1 - kUnknownPrefix.size() - kUnknownSuffix.size();

// "Usage: velocity distance time"
template <typename Char>
BoundedText<Char> &AppendUsage(BoundedText<Char> &text, const FormulaEntry &row) {
  return text.Append("Usage: ").Append(row.name).Append(" ").Append(row.values);
}

// "velocity distance time - Velocity (v = d/t)"
template <typename Char>
BoundedText<Char> &AppendReferenceLine(BoundedText<Char> &text, const FormulaEntry &row) {
  return text.Append(row.name).Append(" ").Append(row.values).Append(" - ").Append(row.reference_label);
}

}  // namespace kestrum
