// Answers for a program to read: --json, checked line by line and, over
// hostile input, by a real JSON parser reading every line back; and --value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "cli/command_text.h"
#include "evaluator/dispatcher.h"
#include "evaluator/formula_catalogue.h"
#include "tool_run.h"

namespace kestrum::test {
namespace {

TEST(JsonOutput, EachKindOfAnswerAsOneObject) {
  const std::string unknown = "Type 'help' for available formulas";
  ExpectToolRuns({
      {{"--json", "ohms_v", "2", "50"}, "", 0,
       R"({"formula":"ohms_v","label":"Voltage","value":100,"unit":"V","text":"Voltage = 100.000000 V"})" "\n", ""},
      {{"--json", "carnot_eff", "500", "300"}, "", 0,
       R"({"formula":"carnot_eff","label":"Carnot Efficiency","value":0.4,"unit":"","values":[)"
       R"({"label":"Carnot Efficiency","value":0.4,"unit":""},{"label":"Carnot Efficiency","value":40,"unit":"%"}],)"
       R"j("text":"Carnot Efficiency = 0.400000 (40.00%)"})j" "\n",
       ""},
      // units beyond ASCII, a unit with brackets of its own, the row's '?' as it stands, no unit at all
      {{"--json", "acceleration", "10", "5"}, "", 0,
       R"({"formula":"acceleration","label":"Acceleration","value":2,"unit":"m/s²","text":"Acceleration = 2.000000 m/s²"})" "\n",
       ""},
      {{"--json", "heat_capacity", "1", "1", "1"}, "", 0,
       R"j({"formula":"heat_capacity","label":"Specific Heat Capacity","value":1,"unit":"J/(kg·K)",)j"
       R"j("text":"Specific Heat Capacity = 1.000000 J/(kg?K)"})j" "\n",
       ""},
      {{"--json", "magnification", "3", "-2"}, "", 0,
       R"({"formula":"magnification","label":"Magnification","value":1.5,"unit":"","text":"Magnification = 1.500000"})" "\n",
       ""},
      // the full double, not the six decimals; no JSON number for infinity
      {{"--json", "velocity", "1", "3"}, "", 0,
       R"({"formula":"velocity","label":"Velocity","value":0.3333333333333333,"unit":"m/s","text":"Velocity = 0.333333 m/s"})" "\n",
       ""},
      {{"--json", "photon_energy", "5e14"}, "", 0,
       R"({"formula":"photon_energy","label":"Photon Energy","value":3.313035075e-19,"unit":"J","text":"Photon Energy = 3.313035e-19 J"})" "\n",
       ""},
      {{"--json", "period_freq", "0"}, "", 0,
       R"({"formula":"period_freq","label":"Period","value":null,"unit":"s","text":"Period = inf s"})" "\n", ""},
      // a negative zero as a JSON number that keeps its sign when read ("-0" reads as the integer 0)
      {{"--json", "velocity", "-0", "1"}, "", 0,
       R"({"formula":"velocity","label":"Velocity","value":-0.0,"unit":"m/s","text":"Velocity = -0.000000 m/s"})" "\n",
       ""},
      // diagnostics on standard output too, in input order, with the exit status as ever
      {{"--json", "velocity", "1"}, "", 1, R"({"kind":"usage","text":"Usage: velocity distance time"})" "\n", ""},
      {{"--json", "ohms_x", "1", "2"}, "", 1,
       R"({"kind":"unknown","text":"Unknown formula: ohms_x)" + unknown +
           R"(","suggestions":["ohms_v","ohms_i","ohms_r"]})" "\n",
       ""},
      {{"--json", "--", "list"}, "", 1,
       R"({"kind":"unknown","text":"Unknown formula: list)" + unknown +
           R"(","suggestions":[],"hint":"'list' is a word of the prompt; outside it: kestrum-physics --list [TERM]"})" "\n",
       ""},
      {{"--json", ""}, "", 1,
       R"({"kind":"invalid_format","text":"Invalid command format. Use: FormulaName value1 value2 ..."})" "\n", ""},
      {{"--json", "help"}, "", 0,
       R"({"kind":"help","text":"54 formulas. Type a formula word alone, or help WORD, to see its values"})" "\n", ""},
      {{"--json", "-u"}, "ohms_v 2 50\n\n# a comment\n \t\nohms_v\nvelocity 1 2 3 4 5 6 7 8 9 10 11\n" + std::string(300, 'x') + "\n", 1,
       R"({"formula":"ohms_v","label":"Voltage","value":100,"unit":"V","text":"Voltage = 100.000000 V"})" "\n"
       R"({"kind":"usage","text":"Usage: ohms_v current resistance"})" "\n"
       R"({"kind":"usage","text":"Usage: velocity distance time"})" "\n"
       R"({"kind":"too_long","text":"Command too long: at most 255 characters"})" "\n",
       ""},
      // what a terminal would act on is escaped, as are the quote and the backslash
      {{"--json", "-f", "-"}, "\x1b[2J\"\\\x7f\x01\t 1\n", 1,
       R"({"kind":"unknown","text":"Unknown formula: \u001b[2J\"\\\u007f\u0001)" + unknown + R"(","suggestions":[]})" "\n",
       ""},
  });
}

TEST(ValueOutput, OnlyTheValuesInFullPrecisionOtherAnswersOnStandardError) {
  ExpectToolRuns({
      {{"--value", "ohms_v", "2", "50"}, "", 0, "100\n", ""},
      {{"--value", "carnot_eff", "500", "300"}, "", 0, "0.4 40\n", ""},
      {{"--value", "velocity", "1", "3"}, "", 0, "0.3333333333333333\n", ""},
      {{"--value", "velocity", "1"}, "", 1, "", "Usage: velocity distance time\n"},
      {{"--value"}, "ohms_v 2 50\nperiod_freq 0\nperiod_freq -0\nvelocity 1\nhelp ohms_v\nVelocity 1 2\nvelocity -0 1\n", 1,
       "100\ninf\n-inf\nohms_v current resistance - Ohm's Law Voltage (V = IR)\n-0\n",
       "Usage: velocity distance time\nUnknown formula: VelocityType 'help' for available formulas\n"
       "Did you mean 'velocity'?\n"},
  });
}

// What the library answers `line` in the tool, with the numbers of a result.
Evaluation Evaluate(const std::string &line, double (&numbers)[kMaxResultNumbers]) {
  cli::CommandText command;
  cli::DecodeCommand(line, command);
  char result[kResultBufferSize];
  EvaluationStorage storage;
  const Evaluation answer = EvaluateCommand(command.narrow(), result, storage);
  std::memcpy(numbers, storage.numbers, sizeof numbers);
  return answer;
}

std::string KindName(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::Help: return "help";
    case AnswerKind::Usage: return "usage";
    case AnswerKind::Unknown: return "unknown";
    case AnswerKind::InvalidFormat: return "invalid_format";
    case AnswerKind::TooLong: return "too_long";
    default: return "result";
  }
}

// Reads each line of a file as JSON, strictly: the bytes as UTF-8, no NaN or
// Infinity. Prints one line per object: for a result its values (repr, which
// reads back exactly), "None" for null; otherwise its kind.
constexpr const char *kJsonReader = R"(
import json, sys
def refuse(name):
    raise ValueError("not JSON: " + name)
with open(sys.argv[1], "rb") as f:
    for raw in f.read().decode("utf-8", "strict").split("\n")[:-1]:
        answer = json.loads(raw, parse_constant=refuse)
        assert isinstance(answer["text"], str)
        if "kind" in answer:
            print(answer["kind"])
        else:
            numbers = [answer] + answer.get("values", [])[1:]
            print(" ".join(repr(n["value"]) for n in numbers))
)";

// Lines a file from elsewhere may hold: every formula with values of every
// size and sign, and bytes of every kind around and inside the words.
std::vector<std::string> HostileLines() {
  std::mt19937_64 random(20261225);
  std::vector<std::string> lines;
  const char *values[] = {"0", "-0", "1", "-1", "1e308", "-1e308", "1e-320", "2.5", "1e400", "3.14159",
                          "-7e-5", "123456789012345678901234567890", "0.1", "nan", "inf", "9e15"};
  for (const FormulaEntry *row : FormulaCatalogue) {
    for (int round = 0; round < 12; ++round) {
      std::string line(row->name);
      for (int i = 0; i < row->arity; ++i) line += std::string(" ") + values[random() % std::size(values)];
      lines.push_back(line);
    }
  }
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '\n') lines.push_back(std::string("x") + char(byte) + "y\"\\ 1 2");
  for (const char *odd : {"\xff\xfe", "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x80\xa8", "\xc0\xaf",
                          "\xf0\x9f\x98\x80", "\r", "\x1b]0;title\x07", "\\u0000", "\"}{\""}) {
    lines.push_back(std::string(odd) + " 1");
    lines.push_back(std::string("ohms_v") + odd + " 2 50");
    lines.push_back(std::string("help ") + odd);
  }
  lines.push_back(std::string("velocity\0 1 2", 13));
  lines.push_back(std::string(400, '"'));
  lines.push_back("help");
  lines.push_back("velocity 1");
  return lines;
}

TEST(JsonOutput, AJsonParserReadsEveryLineBackToTheSameValues) {
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed: no JSON parser to read the output";
  TemporaryFolder folder;
  const std::vector<std::string> lines = HostileLines();
  std::string input;
  for (const std::string &line : lines) input += line + "\n";
  WriteFile(folder.File("commands"), input);
  ToolRequest request;
  request.arguments = {"--json", "-f", folder.File("commands")};
  request.stdout_path = folder.File("answers.json");
  const ToolRun run = RunTool(request);
  ASSERT_EQ(run.exit_code, 1);
  ASSERT_EQ(run.err, "");

  WriteFile(folder.File("reader.py"), kJsonReader);
  const std::string command = "python3 " + folder.File("reader.py") + " " + folder.File("answers.json") + " > " +
                              folder.File("read") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder.File("read"));
  const std::vector<std::string> read = SplitLines(ReadFile(folder.File("read")));

  std::vector<std::string> expected_kinds;
  std::size_t answered = 0, results = 0;
  for (std::string line : lines) {
    if (line.ends_with('\r')) line.pop_back();  // a CRLF line end is a line end
    cli::CommandText command;
    cli::DecodeCommand(line, command);
    if (command.IsBlank() || command.IsComment()) continue;
    ASSERT_LT(answered, read.size()) << "fewer answers than commands";
    SCOPED_TRACE(line + " -> " + read[answered]);
    double numbers[kMaxResultNumbers];
    const Evaluation answer = Evaluate(line, numbers);
    const std::string &got = read[answered++];
    if (answer.kind != AnswerKind::Result) {
      EXPECT_EQ(got, KindName(answer.kind));
      continue;
    }
    ++results;
    // Each value as the parser read it: the same double, bit for bit.
    const std::size_t count = answer.row->derive != nullptr ? 2 : 1;
    std::string rest = got;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      const std::string value = rest.substr(0, end);
      rest.erase(0, std::min(end + 1, rest.size()));
      if (!std::isfinite(numbers[i])) {
        EXPECT_EQ(value, "None");
        continue;
      }
      const double parsed = std::strtod(value.c_str(), nullptr);
      EXPECT_EQ(std::memcmp(&parsed, &numbers[i], sizeof parsed), 0) << value;
    }
  }
  EXPECT_EQ(answered, read.size()) << "more answers than commands";
  EXPECT_GT(results, 600u);
}

}  // namespace
}  // namespace kestrum::test
