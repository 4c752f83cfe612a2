// FormulaCatalogue: every row in category order, the categories with their
// headings, and a lookup from command word to row that is built, and checked
// for collisions, by the compiler. This is the one file of the evaluator that
// joins the category headers of formulas/; the dispatcher and the layers above
// reach the rows through it.
//
// A new formula is a row and its compute function in its category's header
// under formulas/, and its hand-worked answers in tests/library/answer_cases.h;
// then `cmake --build --preset test --target regenerate` rewrites every text
// that names the formulas (CONTRIBUTING.md, "Adding a formula"). Everything
// else that lists the rows or counts them is made from this catalogue.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "evaluator/formula_entry.h"
#include "formulas/astronomy.h"
#include "formulas/electricity.h"
#include "formulas/fluid_mechanics.h"
#include "formulas/mechanics.h"
#include "formulas/modern_physics.h"
#include "formulas/thermodynamics.h"
#include "formulas/waves_optics.h"

namespace kestrum {

struct Category {
  std::string_view listing_heading;
  std::string_view reference_heading;
  std::span<const FormulaEntry> rows;
};

inline constexpr Category kCategories[] = {
    {"MECHANICS:", "MECHANICS FORMULAS:", mechanics::kRows},
    {"THERMODYNAMICS:", "THERMODYNAMICS FORMULAS:", thermodynamics::kRows},
    {"WAVES & OPTICS:", "WAVES & OPTICS FORMULAS:", waves_optics::kRows},
    {"ELECTRICITY:", "ELECTRICITY & MAGNETISM FORMULAS:", electricity::kRows},
    {"MODERN PHYSICS:", "MODERN PHYSICS FORMULAS:", modern_physics::kRows},
    {"FLUID MECHANICS:", "FLUID MECHANICS FORMULAS:", fluid_mechanics::kRows},
    {"ASTRONOMY:", "ASTRONOMY & ASTROPHYSICS FORMULAS:", astronomy::kRows},
};

namespace detail {

constexpr std::size_t CountRows() {
  std::size_t count = 0;
  for (const Category &category : kCategories) count += category.rows.size();
  return count;
}

}  // namespace detail

inline constexpr std::size_t kFormulaCount = detail::CountRows();

// Every row, in category order: the order of the reference texts.
inline constexpr std::array<const FormulaEntry *, kFormulaCount> FormulaCatalogue = [] {
  std::array<const FormulaEntry *, kFormulaCount> rows{};
  std::size_t next = 0;
  for (const Category &category : kCategories)
    for (const FormulaEntry &row : category.rows) rows[next++] = &row;
  return rows;
}();

// Longest command word; a longer word cannot be a formula.
inline constexpr std::size_t kLongestName = [] {
  std::size_t longest = 0;
  for (const FormulaEntry *row : FormulaCatalogue) longest = row->name.size() > longest ? row->name.size() : longest;
  return longest;
}();

namespace detail {

inline constexpr std::size_t kSlotCount = 512;  // a power of two, about ten times the row count
inline constexpr std::uint8_t kEmptySlot = 0xFF;

// `Bytes` bytes of `name` from `offset` as a little-endian number: one load at
// run time, the same value when the compiler builds the table.
template <std::size_t Bytes>
constexpr std::uint64_t Load(std::string_view name, std::size_t offset) {
  std::uint64_t word = 0;
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < Bytes; ++i)
      word |= std::uint64_t(static_cast<unsigned char>(name[offset + i])) << (8 * i);
  } else {
    std::memcpy(&word, name.data() + offset, Bytes);
  }
  return word;
}

// Two overlapping loads cover every byte of a name of up to sixteen, and two
// independent multiplications mix them: far cheaper than a step per byte.
constexpr std::uint32_t NameHash(std::string_view name, std::uint32_t seed) {
  const std::size_t size = name.size();
  std::uint64_t head = 0, tail = 0;
  if (size >= 8) {
    head = Load<8>(name, 0);
    tail = Load<8>(name, size - 8);
  } else if (size >= 4) {
    head = Load<4>(name, 0);
    tail = Load<4>(name, size - 4);
  } else if (size > 0) {
    head = Load<1>(name, 0) | Load<1>(name, size / 2) << 8 | Load<1>(name, size - 1) << 16;
  }
  const std::uint64_t mixed = ((head ^ seed) * 0x9E3779B97F4A7C15u) ^ ((tail + size) * 0xC2B2AE3D27D4EB4Fu);
  return static_cast<std::uint32_t>(mixed >> 32);
}

struct NameTable {
  std::uint32_t seed = 0;
  std::array<std::uint8_t, kSlotCount> slot{};
};

// The first seed under which no two command words share a slot.
constexpr NameTable BuildNameTable() {
  for (std::uint32_t seed = 0;; ++seed) {
    NameTable table{seed, {}};
    table.slot.fill(kEmptySlot);
    bool collision = false;
    for (std::size_t i = 0; i < FormulaCatalogue.size() && !collision; ++i) {
      std::uint8_t &slot = table.slot[NameHash(FormulaCatalogue[i]->name, seed) % kSlotCount];
      collision = slot != kEmptySlot;
      slot = static_cast<std::uint8_t>(i);
    }
    if (!collision) return table;
  }
}

inline constexpr NameTable kNameTable = BuildNameTable();

// Whether two words of the same size, at most 24 bytes, are equal: a few
// overlapping loads instead of a call to memcmp, which costs more than the
// compare itself at these sizes.
constexpr bool SameWord(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size >= 8)
    return Load<8>(a, 0) == Load<8>(b, 0) && Load<8>(a, size - 8) == Load<8>(b, size - 8) &&
           (size <= 16 || Load<8>(a, 8) == Load<8>(b, 8));
  if (size >= 4) return Load<4>(a, 0) == Load<4>(b, 0) && Load<4>(a, size - 4) == Load<4>(b, size - 4);
  for (std::size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

static_assert(kLongestName <= 24, "SameWord compares at most 24 bytes");

}  // namespace detail

// The row whose command word is exactly `name` (case-sensitive), or null.
constexpr const FormulaEntry *FindFormula(std::string_view name) {
  if (name.size() > kLongestName) return nullptr;
  const std::uint8_t index =
      detail::kNameTable.slot[detail::NameHash(name, detail::kNameTable.seed) % detail::kSlotCount];
  if (index == detail::kEmptySlot) return nullptr;
  const FormulaEntry *row = FormulaCatalogue[index];
  return row->name.size() == name.size() && detail::SameWord(row->name, name) ? row : nullptr;
}

namespace detail {

// Each row checks itself as it is built (evaluator/formula_entry.h); what is
// left is that no two rows share a word.
constexpr bool EveryWordFindsItsOwnRow() {
  for (const FormulaEntry *row : FormulaCatalogue)
    if (FindFormula(row->name) != row) return false;
  return true;
}

}  // namespace detail

static_assert(detail::EveryWordFindsItsOwnRow(), "two rows share a command word: each word must find its own row");

}  // namespace kestrum
