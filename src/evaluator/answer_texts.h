// The fixed answer texts, and the texts composed from a catalogue row.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "evaluator/formula_catalogue.h"
#include "evaluator/formula_entry.h"
#include "evaluator/result_writer.h"

namespace kestrum {

inline constexpr std::string_view kInvalidFormatText = "Invalid command format. Use: FormulaName value1 value2 ...";
inline constexpr std::string_view kTooLongText = "Command too long: at most 255 characters";
inline constexpr std::string_view kUnknownPrefix = "Unknown formula: ";
inline constexpr std::string_view kUnknownSuffix = "Type 'help' for available formulas";

namespace detail {

inline constexpr std::string_view kHelpTail = " formulas. Type a formula word alone, or help WORD, to see its values";

constexpr std::size_t DecimalDigits(std::size_t number) {
  std::size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// "N formulas. ...", N the catalogue's row count in decimal, then the tail.
inline constexpr auto kHelpCharacters = [] {
  std::array<char, DecimalDigits(kFormulaCount) + kHelpTail.size()> text{};
  std::size_t count = kFormulaCount;
  for (std::size_t i = DecimalDigits(kFormulaCount); i-- > 0; count /= 10) text[i] = char('0' + count % 10);
  for (std::size_t i = 0; i < kHelpTail.size(); ++i) text[DecimalDigits(kFormulaCount) + i] = kHelpTail[i];
  return text;
}();

}  // namespace detail

inline constexpr std::string_view kHelpText(detail::kHelpCharacters.data(), detail::kHelpCharacters.size());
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
