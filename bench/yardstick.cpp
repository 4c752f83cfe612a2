/*
 * Prepares a corpus of commands once and then replays their number reading, formula computing and
 * result formatting as a timed loop. The constructor keeps, for each command, its number tokens,
 * its formula row and the conversions found in that row's format. Run uses only this prepared
 * state and changes none of it, so it can be repeated. The tokens are views, so the commands' text
 * and rows must outlive the object.
 */
#include "yardstick.h"

#include <charconv>

namespace kestrum::bench {

namespace {

std::vector<Conversion> ConversionsOf(std::string_view format) {
  std::vector<Conversion> conversions;
  for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
    // Four characters hold a whole directive such as "%.6e"; substr cuts shorter at the format's
    // end, so a final "%%" is still recognised.
    const std::string_view directive = format.substr(at, 4);
    if (directive.starts_with("%%")) {
      // Skips both signs, or the second would be taken for the start of a directive.
      at += 2;
      continue;
    }
    conversions.push_back(directive == "%.6e"   ? Conversion::Scientific6
                          : directive == "%.2f" ? Conversion::Fixed2
                                                : Conversion::Fixed6);
    at += directive.size();
  }
  return conversions;
}

char *Write(char *out, char *end, double value, Conversion conversion) {
  switch (conversion) {
    case Conversion::Scientific6: return std::to_chars(out, end, value, std::chars_format::scientific, 6).ptr;
    case Conversion::Fixed2: return std::to_chars(out, end, value, std::chars_format::fixed, 2).ptr;
    case Conversion::Fixed6: break;
  }
  return std::to_chars(out, end, value, std::chars_format::fixed, 6).ptr;
}

}  // namespace

Yardstick::Yardstick(std::span<const CorpusCommand> commands) {
  for (const CorpusCommand &command : commands) {
    Prepared prepared;
    prepared.row = command.row;
    std::string_view rest = command.text;
    NextToken(rest);  // the formula word
    // Numbers past kMaxParamValues are dropped, which keeps the fixed array in bounds.
    for (std::string_view token = NextToken(rest); !token.empty() && prepared.number_count < kMaxParamValues;
         token = NextToken(rest))
      prepared.numbers[prepared.number_count++] = token;
    if (command.row != nullptr)
      for (Conversion conversion : ConversionsOf(command.row->result_format))
        prepared.conversions[prepared.conversion_count++] = conversion;
    commands_.push_back(prepared);
  }
}

std::size_t Yardstick::Run() const {
  std::size_t written = 0;
  char text[kResultBufferSize];
  for (const Prepared &command : commands_) {
    double values[kMaxParamValues];
    for (std::size_t i = 0; i < command.number_count; ++i)
      std::from_chars(command.numbers[i].data(), command.numbers[i].data() + command.numbers[i].size(), values[i]);
    // Without a row the numbers are still read, but nothing is computed or counted.
    if (command.row == nullptr) continue;
    double results[2];
    results[0] = command.row->compute(values);
    // A format with two conversions needs a row with derive, as only this fills results[1].
    if (command.row->derive != nullptr) results[1] = command.row->derive(results[0]);
    char *cursor = text;
    for (std::size_t i = 0; i < command.conversion_count; ++i)
      cursor = Write(cursor, text + sizeof text, results[i], command.conversions[i]);
    written += std::size_t(cursor - text);
  }
  return written;
}

}  // namespace kestrum::bench
