// Batch: one answer per line of standard input or of a file.
#include <gtest/gtest.h>

#include "tool_run.h"

namespace kestrum::test {
namespace {

struct BatchCase {
  const char *what;
  std::string input;
  int exit_code;
  std::string out;
  std::string err;
};

std::string Repeat(const std::string &text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

const std::vector<BatchCase> &BatchCases() {
  static const std::vector<BatchCase> cases = {
      {"answers in input order", "ohms_v 2 50\nvelocity 100 5\n", 0,
       "Voltage = 100.000000 V\nVelocity = 20.000000 m/s\n", ""},
      {"CRLF line ends, and a last line without one", "ohms_v 2 50\r\nvelocity 100 5\r", 0,
       "Voltage = 100.000000 V\nVelocity = 20.000000 m/s\n", ""},
      {"blank and comment lines are skipped", "\n   \n\t\n# a note\n  # an indented note\r\nohms_v 2 50\n", 0,
       "Voltage = 100.000000 V\n", ""},
      {"help is the library's one-line answer", "help\nhelp ohms_v\n", 0,
       "54 formulas. Type a formula word alone, or help WORD, to see its values\n"
       "ohms_v current resistance - Ohm's Law Voltage (V = IR)\n",
       ""},
      {"a usage text fails the run but not the lines after it", "velocity 100\nohms_v 2 50\n", 1,
       "Usage: velocity distance time\nVoltage = 100.000000 V\n", ""},
      {"the hint goes to stderr", "veloctiy 100 5\n", 1,
       "Unknown formula: veloctiyType 'help' for available formulas\n", "Did you mean 'velocity'?\n"},
      {"an input with no command", "\n# nothing\n", 0, "", ""},
      {"a byte-order mark at the start is skipped", "\xEF\xBB\xBFohms_v 2 50\n", 0, "Voltage = 100.000000 V\n", ""},
      // The library counts narrow characters: 255 of them are a command, 256 too many,
      // whether a character takes one UTF-8 byte, two, or four (one surrogate pair).
      {"255 ASCII characters", "ohms_v 2 50" + std::string(244, ' ') + "\n", 0, "Voltage = 100.000000 V\n", ""},
      {"256 ASCII characters", "ohms_v 2 50" + std::string(245, ' ') + "\n", 1,
       "Command too long: at most 255 characters\n", ""},
      {"255 characters, most of two bytes", "ohms_v 2 50 " + Repeat("é", 243) + "\n", 1,
       "Usage: ohms_v current resistance\n", ""},
      {"256 characters, most of two bytes", "ohms_v 2 50 " + Repeat("é", 244) + "\n", 1,
       "Command too long: at most 255 characters\n", ""},
      {"255 characters, most outside the BMP", "ohms_v 2 50 " + Repeat("😀", 243) + "\n", 1,
       "Usage: ohms_v current resistance\n", ""},
      {"256 characters, most outside the BMP", "ohms_v 2 50 " + Repeat("😀", 244) + "\n", 1,
       "Command too long: at most 255 characters\n", ""},
  };
  return cases;
}

// Standard input as it is, as "-f -", and written a line at a time.
TEST(Batch, OneAnswerPerLineFromStandardInput) {
  for (const std::vector<std::string> &arguments : {std::vector<std::string>{}, {"-f", "-"}, {"-u"}}) {
    for (const BatchCase &c : BatchCases()) {
      SCOPED_TRACE(std::string(c.what) + (arguments.empty() ? "" : ", with " + arguments.front()));
      ToolRequest request;
      request.arguments = arguments;
      request.input = c.input;
      const ToolRun run = RunTool(request);
      EXPECT_EQ(run.exit_code, c.exit_code);
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.err, c.err);
    }
  }
}

TEST(Batch, AFileGivenWithDashFIsReadTheSameWay) {
  TemporaryFolder folder;
  for (const BatchCase &c : BatchCases()) {
    SCOPED_TRACE(c.what);
    WriteFile(folder.File("commands.txt"), c.input);
    const ToolRun run = RunTool({"-f", folder.File("commands.txt")});
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Batch, AnInputThatCannotBeReadFailsWithOneLine) {
  TemporaryFolder folder;
  const ToolRun run = RunTool({"-f", folder.path()});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kestrum-physics: cannot read '" + folder.path() + "': Is a directory\n");
}

}  // namespace
}  // namespace kestrum::test
