#include "cli/json_answer.h"

#include <cmath>

#include "cli/result_fields.h"
#include "cli/shortest_number.h"
#include "text/utf8.h"

namespace kestrum::cli {

namespace {

std::string_view KindName(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::Result: return "result";
    case AnswerKind::Help: return "help";
    case AnswerKind::Usage: return "usage";
    case AnswerKind::Unknown: return "unknown";
    case AnswerKind::InvalidFormat: return "invalid_format";
    case AnswerKind::TooLong: return "too_long";
  }
  return "unknown";
}

void AppendCharacter(std::string &json, char32_t code) {
  constexpr char kHex[] = "0123456789abcdef";
  if (code == '"' || code == '\\') {
    json.push_back('\\');
    json.push_back(static_cast<char>(code));
  } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
    // C0 and C1 controls and DEL: valid in a JSON string only as escapes, and
    // so never acted on by a terminal the line is shown on.
    json.append("\\u00").push_back(kHex[code >> 4]);
    json.push_back(kHex[code & 0xF]);
  } else {
    char bytes[4];
    json.append(bytes, static_cast<std::size_t>(EncodeUtf8(code, bytes)));
  }
}

void AppendWindows1252String(std::string &json, std::string_view narrow) {
  std::string utf8;
  AppendWindows1252AsUtf8(narrow, utf8);
  AppendJsonString(json, utf8);
}

// `json` is an object being written: "{" alone before its first key.
void AppendKey(std::string &json, std::string_view key) {
  if (json.size() > 1) json.push_back(',');
  AppendJsonString(json, key);
  json.push_back(':');
}

void AppendNumber(std::string &json, double value) {
  char text[kShortestNumberSize];
  // "-0" is the integer 0 to a JSON reader: the fraction keeps the sign.
  json.append(!std::isfinite(value)                    ? "null"
              : value == 0 && std::signbit(value) ? "-0.0"
                                                       : ShortestNumber(value, text));
}

// "label", "value" and "unit" of the number `index` of a result of `row`. The
// first number's unit is the row's result unit, whole where the text has lost
// a character to the code page ("N·m" where the text has "N?m"), and
// empty for a plain number; a derived number's is the text's ("%").
void AppendNumberFields(std::string &json, const FormulaEntry &row, const ResultField &field, std::size_t index,
                        double value) {
  AppendKey(json, "label");
  AppendWindows1252String(json, field.label);
  AppendKey(json, "value");
  AppendNumber(json, value);
  AppendKey(json, "unit");
  const std::string_view unit = row.quantities.result.unit;
  if (index > 0)
    AppendWindows1252String(json, field.unit);
  else
    AppendJsonString(json, unit == "1" ? std::string_view() : unit);
}

}  // namespace

void AppendJsonString(std::string &json, std::string_view utf8) {
  json.push_back('"');
  Utf8Decoder decoder;
  char32_t decoded[2];
  for (const char byte : utf8) {
    const int count = decoder.Feed(static_cast<unsigned char>(byte), decoded);
    for (int i = 0; i < count; ++i) AppendCharacter(json, decoded[i]);
  }
  if (decoder.Finish(decoded[0]) == 1) AppendCharacter(json, decoded[0]);
  json.push_back('"');
}

std::string JsonAnswer(const JsonAnswerParts &parts) {
  std::string json = "{";
  const FormulaEntry *row = parts.answer.row;
  if (parts.answer.kind == AnswerKind::Result && row != nullptr) {
    const ResultFields fields = FieldsOf(*row);
    AppendKey(json, "formula");
    AppendJsonString(json, row->name);
    AppendNumberFields(json, *row, fields.numbers[0], 0, parts.numbers[0]);
    if (fields.count > 1) {
      AppendKey(json, "values");
      json.push_back('[');
      for (std::size_t i = 0; i < fields.count; ++i) {
        std::string number = "{";
        AppendNumberFields(number, *row, fields.numbers[i], i, parts.numbers[i]);
        json.append(i > 0 ? "," : "").append(number).push_back('}');
      }
      json.push_back(']');
    }
  } else {
    AppendKey(json, "kind");
    AppendJsonString(json, KindName(parts.answer.kind));
  }
  AppendKey(json, "text");
  AppendWindows1252String(json, parts.text);
  if (parts.answer.kind == AnswerKind::Unknown) {
    AppendKey(json, "suggestions");
    json.push_back('[');
    for (std::size_t i = 0; i < parts.suggestions.size(); ++i) {
      if (i > 0) json.push_back(',');
      AppendJsonString(json, parts.suggestions[i]);
    }
    json.push_back(']');
    if (!parts.hint.empty()) {
      AppendKey(json, "hint");
      AppendJsonString(json, parts.hint);
    }
  }
  json.push_back('}');
  return json;
}

}  // namespace kestrum::cli
