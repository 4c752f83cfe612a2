// One row of the formula catalogue, and the helper that builds a row from a
// plain compute function: the row's arity is the function's parameter count.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "evaluator/quantity.h"
#include "evaluator/result_layout.h"

namespace kestrum {

// Values arrive in command order; the row has already checked their count.
using ComputeFunction = double (*)(const double *values);
// A second number derived from the result, printed by the row's second conversion.
using DeriveFunction = double (*)(double result);

// The short label of the category listing, and the column at which its hyphen
// stands (the listing's spacing is irregular; at least one space is kept).
struct Listing {
  constexpr Listing(const char *text, int hyphen = 43) : label(text), hyphen_column(hyphen) {}
  std::string_view label;
  int hyphen_column;
};

// What a row's values and result are, in command order: their quantities and
// SI units (UTF-8, unlike the row's other texts). The library never reads
// them; the tool, the bindings and the dimension test do.
struct Quantities {
  static constexpr std::size_t kMostValues = 4;
  constexpr Quantities(std::initializer_list<Quantity> value_quantities, Quantity result_quantity)
      : count(value_quantities.size()), result(result_quantity) {
    std::size_t i = 0;
    for (const Quantity &q : value_quantities)
      if (i < kMostValues) values[i++] = q;
  }
  std::size_t count;
  Quantity values[kMostValues]{};
  Quantity result;
};

// A row's texts are Windows-1252 (text/windows1252.h) and, beyond printable
// ASCII, hold only the bytes B2 "²", B3 "³", BD "½", D7 "×" and B9 "¹"; the
// row checks this. A literal '?' stands in several labels and units where
// a middle dot, an ohm sign or a Greek letter would be expected ("N?m",
// "Resistance = %.6f ?"): the answers are kept byte for byte as hosts have
// always received them, and the byte is written as it stands. It is not the
// '?' that narrowing puts for a character the code page lacks, though it looks
// the same.
struct FormulaEntry {
  std::string_view name;           // the command word
  std::string_view values;         // value names, single spaces, command order
  std::string_view result_format;  // Windows-1252; conversions %.6f %.6e %.2f and %%
  ComputeFunction compute;
  int arity;
  DeriveFunction derive;  // only for rows whose format prints two numbers
  Listing listing;
  std::string_view reference_label;
  ResultLayout layout;  // result_format taken apart
  Quantities quantities;
};

namespace detail {

template <typename F>
struct ParameterCount;
template <typename... Args>
struct ParameterCount<double (*)(Args...)> {
  static constexpr int value = sizeof...(Args);
};

template <auto Function, std::size_t... I>
double CallWith(const double *values, std::index_sequence<I...>) {
  return Function(values[I]...);
}

template <auto Function>
double Call(const double *values) {
  return CallWith<Function>(values, std::make_index_sequence<ParameterCount<decltype(Function)>::value>{});
}

constexpr int WordCount(std::string_view words) {
  int count = words.empty() ? 0 : 1;
  for (char c : words) count += (c == ' ');
  return count;
}

// Printable ASCII, and the five Windows-1252 bytes that the texts use beyond it.
constexpr bool HoldsOnlyCatalogueBytes(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool printable = byte >= 0x20 && byte < 0x7F;
    if (!printable && byte != 0xB2 && byte != 0xB3 && byte != 0xBD && byte != 0xD7 && byte != 0xB9) return false;
  }
  return true;
}

// A row is built by the compiler, so a wrong row stops the build: Formula()
// calls one of these functions, which are not constexpr, and the compiler
// names the function (what is wrong) and, in its note "in 'constexpr'
// expansion of Formula(...)" (clang: "in call to"), the row's own words.
inline void ResultFormatMayHoldOnly_6f_6e_2f_AndPercentPercent(std::string_view) {}
inline void ResultFormatMustPrintOneNumberOrTwoNumbersWithADerive(std::string_view) {}
inline void ResultFormatHasMorePiecesThanAResultLayoutHolds(std::string_view) {}
inline void ValueNamesMustBeOnePerComputeParameterSingleSpaced(std::string_view) {}
inline void ComputeFunctionMustTakeOneToFourValues(std::string_view) {}
inline void TextsMayHoldOnlyPrintableAsciiAndTheBytes_B2_B3_BD_D7_B9(std::string_view) {}
inline void QuantitiesMustNameOnePerValueAndEachAUnit(std::string_view) {}

constexpr void CheckRow(const FormulaEntry &row, bool derives) {
  const ResultLayout &layout = row.layout;
  if (!layout.known_directives) ResultFormatMayHoldOnly_6f_6e_2f_AndPercentPercent(row.name);
  if (!layout.complete) ResultFormatHasMorePiecesThanAResultLayoutHolds(row.name);
  if (layout.number_count != (derives ? 2u : 1u)) ResultFormatMustPrintOneNumberOrTwoNumbersWithADerive(row.name);
  if (row.arity < 1 || row.arity > 4) ComputeFunctionMustTakeOneToFourValues(row.name);
  if (WordCount(row.values) != row.arity || row.values.starts_with(' ') || row.values.ends_with(' ') ||
      row.values.find("  ") != std::string_view::npos)
    ValueNamesMustBeOnePerComputeParameterSingleSpaced(row.name);
  for (const std::string_view text : {row.name, row.values, row.result_format, row.listing.label, row.reference_label})
    if (!HoldsOnlyCatalogueBytes(text)) TextsMayHoldOnlyPrintableAsciiAndTheBytes_B2_B3_BD_D7_B9(row.name);
  bool units_named = row.quantities.count == std::size_t(row.arity) && !row.quantities.result.unit.empty();
  for (std::size_t i = 0; i < row.quantities.count && i < Quantities::kMostValues; ++i)
    units_named = units_named && !row.quantities.values[i].unit.empty() && !row.quantities.values[i].name.empty();
  if (!units_named) QuantitiesMustNameOnePerValueAndEachAUnit(row.name);
}

}  // namespace detail

template <auto Compute, auto Derive = nullptr>
constexpr FormulaEntry Formula(std::string_view name, std::string_view values, std::string_view result_format,
                               Listing listing, std::string_view reference_label, Quantities quantities) {
  constexpr int arity = detail::ParameterCount<decltype(Compute)>::value;
  const FormulaEntry row{name,    values,  result_format, &detail::Call<Compute>, arity, Derive, listing,
                         reference_label, SplitFormat(result_format), quantities};
  detail::CheckRow(row, !std::is_null_pointer_v<decltype(Derive)>);
  return row;
}

}  // namespace kestrum
