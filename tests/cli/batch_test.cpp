// Batch: one answer per line of standard input or of a file.
#include <gtest/gtest.h>

#include <random>

#include "answer_corpus.h"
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

// UTF-16 code units as bytes, little- or big-endian; a byte-order mark only
// where the text holds one.
std::string Utf16Bytes(std::u16string_view units, bool little_endian) {
  std::string bytes;
  for (const char16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little_endian ? low : high;
    bytes += little_endian ? high : low;
  }
  return bytes;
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
      // As Windows editors save "Unicode" text: UTF-16 with a byte-order mark.
      {"UTF-16LE with a byte-order mark", Utf16Bytes(u"\uFEFFohms_v 2 50\r\nvelocity 100 5\r\n", true), 0,
       "Voltage = 100.000000 V\nVelocity = 20.000000 m/s\n", ""},
      {"UTF-16BE with a byte-order mark", Utf16Bytes(u"\uFEFFohms_v 2 50\n# a note\nhubble 3", false), 0,
       "Voltage = 100.000000 V\nRecession Velocity = 6.600000e-18 m/s\n", ""},
      {"UTF-16 beyond ASCII: a pair, a lone half, a last odd byte",
       Utf16Bytes(u"\uFEFF\u00E9 \U0001F600\n" + std::u16string(1, char16_t{0xD83D}) + u"x\nab", true) + "c", 1,
       "Unknown formula: \u00E9Type 'help' for available formulas\n"
       "Unknown formula: ?xType 'help' for available formulas\n"
       "Unknown formula: ab?Type 'help' for available formulas\n",
       ""},
      {"two bytes that are no UTF-16 without their mark", std::string("o\0\n", 3), 1,
       "Unknown formula: o?Type 'help' for available formulas\n", ""},
      // Outside Windows, Ctrl-Z is a character like any other, even at the end.
      {"a Ctrl-Z at the end", "ohms_v 2 50\r\n\x1A", 1,
       "Voltage = 100.000000 V\nUnknown formula: ?Type 'help' for available formulas\n", ""},
  };
  return cases;
}

// Everything a batch meets, from a fixed seed: results of every kind, usage
// and unknown answers with and without hints, blank and comment lines, CRLF,
// non-ASCII, NUL and invalid UTF-8; lines longer than the workers' chunks; and
// runs of short unknown words, whose answers outgrow their input many times.
std::string MixedBatch() {
  const std::vector<std::string> lines = {
      "ohms_v 2 50", "carnot_eff 500 300", "acceleration 20 4", "snells_law 1 30 1.5", "period_freq 0",
      "mass_energy 1e300", "velocity 100", "veloctiy 100 5", "ohms 1 2", "frobnicate", "help", "help ohms_v",
      "", "   \t", "# a note", "  # indented", "ohms_v 2 50\r", "\xC3\xA9 1 \xF0\x9F\x98\x80", "veloc\xFFty 1 2",
      std::string("ohms_v\0 2 50", 12), "ohms_v 2 50" + std::string(245, ' '), "\xEF\xBB\xBFohms_v 1 1",
  };
  std::mt19937 random(24);
  std::string text = "\xEF\xBB\xBF";
  for (int i = 0; i < 120'000; ++i) {
    if (i % 40'000 == 20'000) text += "velocity " + std::string(100'000 + i, '1') + " 5\n";
    if (i % 50'000 == 10'000) text += Repeat("x\n", 30'000);
    text += lines[random() % lines.size()] + "\n";
  }
  return text + "ohms_v 3 3";  // and no line end
}

// The workers change nothing of what is written or of the exit status, from
// a file or a pipe, with a few or many, or as many as the tool chooses.
TEST(Batch, SeveralWorkersWriteByteForByteWhatOneWrites) {
  std::string commands;
  std::u16string wide_commands = u"\uFEFF";
  for (const std::string &command : corpus::AnswerCorpusCommands()) {
    commands.append(command).append("\n");
    wide_commands.append(command.begin(), command.end()).append(u"\n");
  }
  const struct {
    const char *what;
    std::string text;
  } corpora[] = {
      {"the answer corpus", commands},
      {"the answer corpus in UTF-16", Utf16Bytes(wide_commands, true)},
      {"a mixed batch", MixedBatch()},
  };
  TemporaryFolder folder;
  const std::string file = folder.File("commands.txt");
  for (const auto &corpus : corpora) {
    SCOPED_TRACE(corpus.what);
    WriteFile(file, corpus.text);
    const ToolRun serial = RunTool({"-j", "1", "-f", file});
    ASSERT_GT(SplitLines(serial.out).size(), 50'000u) << serial.err.substr(0, 200);
    ASSERT_EQ(serial.signal, 0);
    ToolRequest piped;
    piped.arguments = {"-j", "8"};
    piped.input = corpus.text;
    const struct {
      const char *how;
      ToolRun run;
    } runs[] = {
        {"-j 2 -f", RunTool({"-j", "2", "-f", file})},
        {"-f, the tool's choice", RunTool({"-j", "0", "-f", file})},
        {"-j 8 from a pipe", RunTool(piped)},
    };
    for (const auto &[how, run] : runs) {
      SCOPED_TRACE(how);
      EXPECT_EQ(run.exit_code, serial.exit_code);
      EXPECT_TRUE(run.out == serial.out) << "standard output differs";
      EXPECT_TRUE(run.err == serial.err) << "standard error differs";
    }
  }
}

// Standard input as it is, as "-f -", written a line at a time, and answered
// by several workers.
TEST(Batch, OneAnswerPerLineFromStandardInput) {
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{}, {"-f", "-"}, {"-u"}, {"-j", "3"}}) {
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
  for (const std::string jobs : {"1", "2"}) {
    for (const BatchCase &c : BatchCases()) {
      SCOPED_TRACE(std::string(c.what) + ", jobs " + jobs);
      WriteFile(folder.File("commands.txt"), c.input);
      const ToolRun run = RunTool({"-j", jobs, "-f", folder.File("commands.txt")});
      EXPECT_EQ(run.exit_code, c.exit_code);
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.err, c.err);
    }
  }
}

// UTF-16 without its mark cannot be read for certain: refused, saying so,
// before any answer.
TEST(Batch, Utf16WithoutAByteOrderMarkIsRefused) {
  for (const bool little_endian : {true, false}) {
    SCOPED_TRACE(little_endian ? "little-endian" : "big-endian");
    ToolRequest request;
    request.input = Utf16Bytes(u"ohms_v 2 50\n", little_endian);
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "kestrum-physics: cannot read standard input: UTF-16 text without a byte-order mark "
              "(save it as UTF-8, or as UTF-16 with one)\n");
  }
}

TEST(Batch, AnInputThatCannotBeReadFailsWithOneLine) {
  TemporaryFolder folder;
  for (const std::string jobs : {"1", "2"}) {
    SCOPED_TRACE("jobs " + jobs);
    const ToolRun run = RunTool({"-j", jobs, "-f", folder.path()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrum-physics: cannot read '" + folder.path() + "': Is a directory\n");
  }
}

}  // namespace
}  // namespace kestrum::test
