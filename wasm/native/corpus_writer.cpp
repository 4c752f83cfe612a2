// Writes commands and this machine's native answers to them as JSON, for the
// module's tests to ask the same commands from JavaScript and compare:
//   {"commands": [...], "answers": [...]}
// Every formula gets values of every kind the reader and writer treat apart
// (zero, signs, subnormals, huge magnitudes, text after a number, words), and
// the diagnostics get commands of every shape. Texts are written with every
// unit outside printable ASCII escaped, so lone surrogates and NULs survive.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "interface/KestrumCalculatorPhysics.h"
#include "json_text.h"
#include "reference/formula_descriptions.h"

namespace {

constexpr std::string_view kValues[] = {
    "0",     "1",       "-1",         "2.5",       "-0",        "100",       "0.001",       "1e-7",
    "6.02e23", "1e300", "-1e300",     "1e-310",    "4.94e-324", "1e999",     "2A",          "abc",
    "3.14159", "90",    "1e15",       "123456789.125", "9007199254740993", "0.1e1", ".5", "5.",
    "+7",    "1E3",     "-2.5e-1",    "0x10",      "1e",        "-",         "nan",         "inf",
};

// A small linear congruential generator: the same commands on every run.
class Picks {
 public:
  std::string_view Next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return kValues[(state_ >> 33) % std::size(kValues)];
  }

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1Du;
};

std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::vector<std::u16string> Commands() {
  std::vector<std::u16string> commands;
  Picks picks;
  for (const kestrum::FormulaDescription &row : kestrum::FormulaDescriptions()) {
    for (int i = 0; i < 40; ++i) {
      std::string command(row.word);
      for (std::size_t v = 0; v < row.arity; ++v) command.append(" ").append(picks.Next());
      commands.push_back(Widen(command));
    }
    const std::u16string word = Widen(row.word);
    commands.push_back(word);                   // usage: no values
    commands.push_back(word + u" 1 2 3 4 5");   // usage: too many
    commands.push_back(u"help " + word);
    commands.push_back(u"\t " + word + u"\t\t1  2 3 4");
  }
  const std::u16string padding(244, u' ');
  for (const std::u16string &other : std::initializer_list<std::u16string>{
           u"", u"   ", u"\t", u"help", u" help ", u"help nosuch", u"HELP", u"Velocity 100 5", u"veloctiy 100 5",
           u"ohms_v 2", u"ohms_v 2 50 7", u"ohms_v\v2 50", u"hubble\n", u"hubble 5\n", u"\n", u"%s%n%d 1",
           u"ohms_v 2 50 \u20AC", u"\u20AC 1", u"ohms_v \u00E9 \u00B2", u"\U0001F600 1", u"\xD800 1", u"\xDC00",
           u"ohms_v 2\xD800 50", u"ohms_v 2 50" + padding, u"ohms_v 2 50" + padding + u" 7",
           u"ohms_v 2 50" + padding + u"\U0001F600", u"ohms_v 2 50" + padding + u" \U0001F600",
           // past the loader's threshold for writing a command as UTF-8: every length of sequence
           u"velocity 100 5" + std::u16string(60, u' ') + u"\u00E9 \u20AC \U0001F600",
           u"\u00E9\u20AC\U0001F600" + std::u16string(70, u'x') + u" 1", u"ohms_v 2 50" + padding.substr(0, 100) + u"\xD800",
           u"ohms_v 2 50" + std::u16string(498, u' ') + u"\U0001F600", u"ohms_v 2 50" + std::u16string(500, u' ') + u"\U0001F600",
           std::u16string(255, u' '), std::u16string(256, u' '), std::u16string(2000, u'x'),
           std::u16string(u"ohms_v 2 50\0 7", 14), std::u16string(u"\0ohms_v 2 50", 12),
           // around the loader's early refusal of commands whose first 256 units are ASCII:
           // a NUL, a DEL, a character outside ASCII or a surrogate pair among them
           std::u16string(255, u'x') + std::u16string(1, u'\0') + u"yyy", u"ohms_v 2 50" + std::u16string(1, u'\0') + std::u16string(300, u'x'),
           std::u16string(300, u'\x7F'), std::u16string(255, u'x') + u"\u00E9", std::u16string(254, u'x') + u"\U0001F600",
           std::u16string(254, u'x') + u"\U0001F600 1", u"ohms_v 2 50" + std::u16string(240, u' ') + u"\U0001F600\U0001F600 1",
           std::u16string(400, u'\u20AC'), std::u16string(300, u'x') + u"\xD800",
           u"velocity 1 2 3 4 5 6 7 8 9 10 11", u"abcdefghijklmnopqrstuvwxyzABC 1",
           u"velocity 1e56 1", u"carnot_eff 1 1e300", u"velocity 100 5", u"acceleration 20 4"})
    commands.push_back(other);
  return commands;
}

}  // namespace

int main() {
  using kestrum::wasm_native::WriteJsonString;
  const std::vector<std::u16string> commands = Commands();
  std::fputs("{\"commands\": [", stdout);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::fputs(i ? ",\n" : "\n", stdout);
    WriteJsonString(commands[i]);
  }
  std::fputs("],\n\"answers\": [", stdout);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::fputs(i ? ",\n" : "\n", stdout);
    WriteJsonString(CalcPhysics(commands[i].c_str()));
  }
  std::fputs("]}\n", stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
