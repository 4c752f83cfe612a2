/*
 * Judges an answer without computing the formula: the command alone decides which texts are
 * acceptable, and numbers are checked for their notation, not their value. FindFault bounds the
 * answer first, so that the other functions work on a view of known length, and CheckText then
 * picks the one case the command falls into. The matchers eat their own copy of the text from the
 * front, piece by piece, so a failed match leaves the caller's view whole for the next try. A null
 * result means acceptable; a fault is a string literal that nobody frees.
 */
#include "fuzz/answer_oracle.h"

#include <cstddef>

#include "evaluator/formula_catalogue.h"
#include "text/ascii.h"
#include "text/utf16.h"

namespace kestrum::fuzzing {

namespace {

constexpr std::size_t kAnswerLimit = 80;  // code units, terminator included
// Counted in characters, not code units: 255 surrogate pairs, 510 units, are still within the
// limit.
constexpr std::size_t kCommandLimit = 255;

// These texts are compared unit for unit, so a change of wording in the library, or of the number
// of formulas in kHelp, must be repeated here.
constexpr std::u16string_view kInvalidFormat = u"Invalid command format. Use: FormulaName value1 value2 ...";
constexpr std::u16string_view kTooLong = u"Command too long: at most 255 characters";
constexpr std::u16string_view kUnknownPrefix = u"Unknown formula: ";
constexpr std::u16string_view kUnknownSuffix = u"Type 'help' for available formulas";
constexpr std::u16string_view kHelp = u"54 formulas. Type a formula word alone, or help WORD, to see its values";
constexpr std::u16string_view kHelpUsage = u"Usage: help [formula]";

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool HasLineBreak(std::u16string_view text) { return text.find_first_of(u"\r\n") != std::u16string_view::npos; }

// Characters, as the library counts them: a surrogate pair is one.
std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  // The inner step skips the low half of a pair, so 'a' and one pair, three units, count as 2. A
  // lone surrogate counts as one.
  for (std::size_t i = 0; i < text.size(); ++i, ++count)
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
  return count;
}

struct Words {
  std::u16string_view first, second;
  bool more = false;  // a third word follows
};

// The words are views into `command`, empty where missing. The search stops at the third word,
// which only sets `more`.
Words SplitWords(std::u16string_view command) {
  std::u16string_view found[3];
  std::size_t count = 0, i = 0;
  while (count < 3) {
    while (i < command.size() && IsSpaceOrTab(command[i])) ++i;
    if (i == command.size()) break;
    const std::size_t start = i;
    while (i < command.size() && !IsSpaceOrTab(command[i])) ++i;
    found[count++] = command.substr(start, i - start);
  }
  return {found[0], found[1], count == 3};
}

// Removes `piece` (Windows-1252 text without 0x80-0x9F, so each byte is its
// own code point) from the front of `text`; false, leaving `text`, if absent.
bool Consume(std::u16string_view &text, std::string_view piece) {
  // Checked before the comparison, so that no index below runs past the end of `text`.
  if (text.size() < piece.size()) return false;
  // Without the unsigned cast, a byte such as 0xB2 would become 0xFFB2 where char is signed, and
  // would never match.
  for (std::size_t i = 0; i < piece.size(); ++i)
    if (text[i] != char16_t(static_cast<unsigned char>(piece[i]))) return false;
  text.remove_prefix(piece.size());
  return true;
}

bool Names(std::u16string_view word, std::string_view name) { return Consume(word, name) && word.empty(); }

const FormulaEntry *RowNamed(std::u16string_view word) {
  for (const FormulaEntry *row : FormulaCatalogue)
    if (Names(word, row->name)) return row;
  return nullptr;
}

// A position at or past the end gives 0, so callers need not check it first.
std::size_t DigitsAt(std::u16string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at;
}

constexpr std::size_t kNoNumber = std::u16string_view::npos;

// Lengths of one number at the front of `text` in each notation the library
// writes, or kNoNumber.
std::size_t FixedLength(std::u16string_view text, std::size_t decimals) {
  std::size_t i = text.starts_with(u'-') ? 1 : 0;
  const std::size_t whole = DigitsAt(text, i);
  if (whole == 0) return kNoNumber;
  i += whole;
  // The decimals must be exactly as many as asked. For "-12.500000" with 6, the point is at index
  // 3 and the length is 3 + 1 + 6 = 10.
  if (i == text.size() || text[i] != u'.' || DigitsAt(text, i + 1) != decimals) return kNoNumber;
  return i + 1 + decimals;
}

std::size_t ScientificLength(std::u16string_view text) {
  std::size_t i = text.starts_with(u'-') ? 1 : 0;
  if (DigitsAt(text, i) != 1 || i + 1 == text.size() || text[i + 1] != u'.' || DigitsAt(text, i + 2) != 6)
    return kNoNumber;
  // One digit, the point and six decimals are 8 units: in "-1.500000e+10" this moves from 1 to the
  // 'e' at 9, and the length becomes 9 + 2 + 2 = 13.
  i += 8;
  if (i + 1 >= text.size() || text[i] != u'e' || (text[i + 1] != u'+' && text[i + 1] != u'-')) return kNoNumber;
  const std::size_t exponent = DigitsAt(text, i + 2);
  return exponent == 2 || exponent == 3 ? i + 2 + exponent : kNoNumber;
}

// A "-nan" matches no notation, so an answer with one is reported.
std::size_t NonFiniteLength(std::u16string_view text) {
  if (text.starts_with(u"nan") || text.starts_with(u"inf")) return 3;
  if (text.starts_with(u"-inf")) return 4;
  return kNoNumber;
}

// Whether `text` is `format` with each conversion filled by a number. A fixed
// conversion may come out in scientific notation: the library switches every
// conversion of a result to it when the fixed text would not fit.
bool MatchesFormat(std::string_view format, std::u16string_view text) {
  while (!format.empty()) {
    // Tested before the single '%', which would otherwise take the second '%' for part of a
    // conversion.
    if (format.starts_with("%%")) {
      if (!Consume(text, "%")) return false;
      format.remove_prefix(2);
    } else if (format[0] == '%') {  // "%.6f", "%.2f" or "%.6e"
      // Relies on each conversion being four characters long, with one digit of precision at index
      // 2 and the letter at index 3.
      const std::size_t decimals = std::size_t(format[2] - '0');
      const bool fixed = format[3] == 'f';
      format.remove_prefix(4);
      // More than one reading can fit: "1.500000e+10" is 12 units in scientific notation, but its
      // first 8 are also a fixed number. Each is therefore tried against the rest of the format.
      for (const std::size_t length : {NonFiniteLength(text), ScientificLength(text),
                                       fixed ? FixedLength(text, decimals) : kNoNumber})
        if (length != kNoNumber && MatchesFormat(format, text.substr(length))) return true;
      return false;
    } else {
      if (!Consume(text, format.substr(0, 1))) return false;
      format.remove_prefix(1);
    }
  }
  return text.empty();
}

bool IsUsage(std::u16string_view text, const FormulaEntry &row) {
  return Consume(text, "Usage: ") && Consume(text, row.name) && Consume(text, " ") && Consume(text, row.values) &&
         text.empty();
}

// "velocity distance time - Velocity (v = d/t)"
bool IsReferenceLine(std::u16string_view text, const FormulaEntry &row) {
  // The description after the dash is not compared; it must only be present and on one line.
  return Consume(text, row.name) && Consume(text, " ") && Consume(text, row.values) && Consume(text, " - ") &&
         !text.empty() && !HasLineBreak(text);
}

// The unknown-formula text echoing `word`, whole or cut and marked with "...".
const char *CheckUnknown(std::u16string_view text, std::u16string_view word) {
  // The suffix's first letter does not occur in the prefix, so the two cannot overlap and the
  // subtraction below cannot wrap. Equal sizes mean an empty echo, which is wrong because callers
  // pass a word that is not empty.
  if (!text.starts_with(kUnknownPrefix) || !text.ends_with(kUnknownSuffix) ||
      text.size() == kUnknownPrefix.size() + kUnknownSuffix.size())
    return "the answer is not the unknown-formula text";
  std::u16string_view echoed = text.substr(kUnknownPrefix.size(), text.size() - kUnknownPrefix.size() - kUnknownSuffix.size());
  if (HasLineBreak(echoed) && !HasLineBreak(word)) return "the answer has a line break that the command's word had not";
  bool ascii = true;
  for (char16_t c : word) ascii = ascii && c < 0x80;
  // The library narrows commands to Windows-1252, so a word beyond ASCII may be echoed with other
  // characters and is not compared.
  if (!ascii || echoed == word) return nullptr;
  if (!echoed.ends_with(u"...")) return "the unknown-formula text echoes another word";
  echoed.remove_suffix(3);
  // For the word "abcdefgh", "abcde..." passes because "abcde" begins it; where the cut falls is
  // left open.
  return word.starts_with(echoed) ? nullptr : "the unknown-formula text echoes another word";
}

const char *CheckText(std::u16string_view command, std::u16string_view text) {
  // Length comes first: a command that is too long gets this refusal whatever its words are.
  if (CharacterCount(command) > kCommandLimit)
    return text == kTooLong ? nullptr : "a command over 255 characters was not refused as too long";
  if (text == kTooLong) return "a command of at most 255 characters was refused as too long";

  const Words words = SplitWords(command);
  if (words.first.empty())
    return text == kInvalidFormat ? nullptr : "a command without a word did not get the invalid-format text";

  // The values after the word are not read here, so both the usage text and a result are accepted.
  if (const FormulaEntry *row = RowNamed(words.first))
    return IsUsage(text, *row) || MatchesFormat(row->result_format, text)
               ? nullptr
               : "the answer is neither the usage text nor a result of the command's formula";

  if (words.first == u"help") {
    if (words.second.empty()) return text == kHelp ? nullptr : "help alone did not get the help text";
    // Applies even when the second word is a formula, so this must come before the lookup.
    if (words.more) return text == kHelpUsage ? nullptr : "help with two words did not get its usage text";
    if (const FormulaEntry *row = RowNamed(words.second))
      return IsReferenceLine(text, *row) ? nullptr : "help WORD did not get the formula's reference line";
    return CheckUnknown(text, words.second);
  }
  return CheckUnknown(text, words.first);
}

}  // namespace

const char *FindFault(std::u16string_view command, const char16_t *answer) {
  if (answer == nullptr) return "the answer is a null pointer";
  std::size_t length = 0;
  while (length < kAnswerLimit && answer[length] != 0) ++length;
  // At most 79 units and a terminator: the scan never reads past the 80th unit.
  if (length == kAnswerLimit) return "the answer is not terminated within 80 code units";
  const std::u16string_view text(answer, length);
  // Each Windows-1252 character fits one UTF-16 unit, so even a well-formed pair is a fault.
  for (char16_t c : text)
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) return "the answer holds a surrogate";
  return CheckText(command, text);
}

}  // namespace kestrum::fuzzing
