// Whatever arrives on standard input, and wherever the output goes: one answer
// per line, no crash, memory that does not grow with a line, and a failure to
// write that is never silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tool_run.h"

namespace kestrum::test {
namespace {

// Runs the tool on malformed, oversized or unwritable streams and holds its exit code, both
// outputs, the signal that ended it and its peak memory against fixed expectations. Tests fill a
// ToolRequest, pass it to RunTool and compare the ToolRun that comes back, often from a table of
// cases named through SCOPED_TRACE. In batch input an unknown formula is answered on stdout with
// its hint on stderr, while a one-shot command puts its error on stderr. Exit code 1 marks a
// command that got no result, 2 a file or output that failed.
constexpr const char *kVoltage = "Voltage = 100.000000 V\n";
// Like kVoltage a plain pointer, so joining the two needs a std::string on one side first.
constexpr const char *kTooLong = "Command too long: at most 255 characters\n";

TEST(HostileInput, InvalidUtf8AndNulBytesBecomeReplacementCharacters) {
  struct Case {
    const char *what;
    // A std::string rather than a pointer, so that a NUL can sit inside it. Such cases give the
    // length by hand: 'ohms_v', the NUL, 'x 2 50' and the line end make 14.
    std::string input;
    std::string out;
    std::string err;
  };
  // Each bad byte yields its own '?': the overlong pair and the three surrogate bytes after 'x'
  // give five. The '\r' before the line end leaves no mark.
  const std::vector<Case> cases = {
      {"a byte that never starts UTF-8", "veloc\xFFty 1 2\n",
       "Unknown formula: veloc?tyType 'help' for available formulas\n", "Did you mean 'velocity'?\n"},
      {"a sequence cut by the line end", "ohms_v\xC3\r\n",
       "Unknown formula: ohms_v?Type 'help' for available formulas\n", "Did you mean 'ohms_v'?\n"},
      {"an overlong form and a surrogate", "x\xC0\xAF\xED\xA0\x80\n",
       "Unknown formula: x?????Type 'help' for available formulas\n", ""},
      {"a NUL inside the word", std::string("ohms_v\0x 2 50\n", 14),
       "Unknown formula: ohms_v?xType 'help' for available formulas\n", "Did you mean 'ohms_v'?\n"},
      {"a NUL alone on its line", std::string("\0\n", 2), "Unknown formula: ?Type 'help' for available formulas\n",
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ToolRequest request;
    request.input = c.input;
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// Nothing the tool writes can drive a terminal: a C0 control but tab, DEL and
// a C1 control show as '?' wherever they come from, and so does invalid UTF-8
// in a diagnostic that echoes an argument.
TEST(HostileInput, ControlCharactersShowAsQuestionMarksInEveryText) {
  struct Case {
    const char *what;
    // Left empty, the tool reads its commands from input instead.
    std::vector<std::string> arguments;
    std::string input;
    int exit_code;
    std::string out;
    std::string err;
  };
  // Follows the echoed word with no blank or line end between, hence 'REDType'.
  const std::string kUnknown = "Type 'help' for available formulas\n";
  const std::vector<Case> cases = {
      {"a title sequence and a colour in batch", {}, "\x1b]0;title\x07 1\n\x1b[31mRED 1\n", 1,
       "Unknown formula: ?]0;title?" + kUnknown + "Unknown formula: ?[31mRED" + kUnknown, ""},
      {"DEL and C1 controls", {}, "a\x7f\xc2\x9b\xc2\x85" "b 1\n", 1, "Unknown formula: a???b" + kUnknown, ""},
      {"a backspace and a carriage return in a word", {}, "ohms\b\rv 1 2\n", 1, "Unknown formula: ohms??v" + kUnknown,
       "Did you mean 'ohms_v'?\n"},
      {"a one-shot command", {"\x1b[2J", "1"}, "", 1, "", "Unknown formula: ?[2J" + kUnknown},
      {"a list term, its tab kept", {"--list", "\x1b[2J\xff\tx"}, "", 1, "", "No formula line contains '?[2J?\tx'\n"},
      {"a file name", {"-f", "/no/such\x1b[2J\xff"}, "", 2, "",
       "kestrum-physics: cannot open '/no/such?[2J?': No such file or directory\n"},
      {"an option", {"--\x1b[2J\xc3"}, "", 2, "",
       "kestrum-physics: unknown option '--?[2J?' (see kestrum-physics --help)\n"},
      {"a reference folder", {"--write-reference", "/no/such\x07"}, "", 2, "Error: Could not create help file\n",
       "kestrum-physics: cannot write '/no/such?/physics_formulas_help.txt': No such file or directory\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ToolRequest request;
    request.arguments = c.arguments;
    request.input = c.input;
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

bool IsValidUtf8(const std::string &text) {
  for (std::size_t i = 0; i < text.size();) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass for ASCII in the
    // comparisons below.
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xC2 && byte <= 0xDF ? 2 : byte >= 0xE0 && byte <= 0xEF ? 3
                                                    : byte >= 0xF0 && byte <= 0xF4 ? 4 : 0;
    // Length 0 means a byte that cannot start a character. The size test must precede the loop,
    // which reads up to text[i + length - 1].
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(HostileInput, BinaryGarbageGetsOneAnswerPerLineInValidUtf8) {
  // Every byte value but the line end, in a scrambled order, on 2000 lines that
  // each start with a letter so that none is blank or a comment.
  std::string input;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  unsigned state = 12345;
  constexpr int kLines = 2000;
  for (int line = 0; line < kLines; ++line) {
    input += 'x';
    for (int i = 0; i < 40; ++i) {
      state = state * 1103515245u + 12345u;
      // Takes bits 23 to 30 of the state, as the low bits of such a generator repeat after short
      // cycles.
      const char byte = static_cast<char>(state >> 23);
      // A stray line end would add a line and upset the count of answers. With its 'x' a line has
      // 41 bytes, well under the 255 character limit.
      input += byte == '\n' ? '\0' : byte;
    }
    input += '\n';
  }
  ToolRequest request;
  request.input = input;
  const ToolRun run = RunTool(request);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_code, 1);
  // Hints go to stderr, so stdout holds just the one answer per line.
  EXPECT_EQ(SplitLines(run.out).size(), std::size_t(kLines));
  EXPECT_TRUE(IsValidUtf8(run.out));
}

// Writes `head`, `count` copies of `filler` and `tail`, a block at a time.
void WriteLongFile(const std::string &path, const std::string &head, char filler, std::size_t count,
                   const std::string &tail) {
  // Binary mode keeps the bytes exactly as given.
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs(head.c_str(), file);
  const std::string block(64 * 1024, filler);
  for (std::size_t left = count; left > 0;) {
    // Ten million bytes make 152 full blocks and a last piece of 38528.
    const std::size_t piece = std::min(left, block.size());
    std::fwrite(block.data(), 1, piece, file);
    left -= piece;
  }
  std::fputs(tail.c_str(), file);
  // Buffered bytes may reach the disk only here, so a failed write can first show in fclose.
  ASSERT_EQ(std::fclose(file), 0);
}

// A 10 MB line is answered once, and the tool's peak memory is that of a short input.
TEST(HostileInput, ATenMegabyteLineIsOneAnswerInFlatMemory) {
  TemporaryFolder folder;
  const std::string input = folder.File("input.txt");
  WriteFile(input, "ohms_v 2 50\n");
  ToolRequest request;
  request.stdin_path = input;
  const ToolRun baseline = RunTool(request);
  // Must hold before the file is overwritten below, as this run's peak memory is the measure for
  // the cases.
  ASSERT_EQ(baseline.out, kVoltage);

  constexpr std::size_t kTenMegabytes = 10 * 1000 * 1000;
  struct Case {
    const char *what;
    std::string head;
    char filler;
    std::string tail;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"letters", "", 'a', "\nohms_v 2 50\n", std::string(kTooLong) + kVoltage},
      {"blanks before a command are not a blank line", "", ' ', "ohms_v 2 50\nohms_v 2 50\n",
       std::string(kTooLong) + kVoltage},
      {"blanks before # are a comment", "", ' ', "# note\nohms_v 2 50\n", kVoltage},
      {"invalid UTF-8 and no line end at all", "ohms_v 2 50\n", '\xE9', "", std::string(kVoltage) + kTooLong},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the file at the path the request already names, so one request serves each case.
    WriteLongFile(input, c.head, c.filler, kTenMegabytes, c.tail);
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.out, c.out);
    // The margin of 4096 KiB is less than half of the line's 9765 KiB, so a tool that held the
    // whole line would exceed it.
    EXPECT_LT(run.peak_rss_kib, baseline.peak_rss_kib + 4 * 1024);
  }
}

TEST(HostileInput, AReaderThatLeavesEarlyEndsTheToolQuietly) {
  std::string input;
  // At 23 bytes an answer this makes 4.6 MB of output, far more than a pipe usually holds, so the
  // tool is still writing when the reader leaves.
  for (int i = 0; i < 200000; ++i) input += "ohms_v 2 50\n";
  ToolRequest request;
  request.input = input;
  request.close_stdout_after_first_line = true;
  const ToolRun run = RunTool(request);
  // A default SIGPIPE would end the tool and show up here.
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, kVoltage);
  EXPECT_EQ(run.err, "");
}

TEST(HostileInput, AFullDiskIsAnErrorOnStderr) {
  ToolRequest one_shot;
  one_shot.arguments = {"ohms_v", "2", "50"};
  ToolRequest batch;
  batch.input = "ohms_v 2 50\nvelocity 100 5\n";
  ToolRequest listing;
  listing.arguments = {"--list"};
  // Copies each request, since the list's elements are const and stdout_path is set below.
  for (ToolRequest request : {one_shot, batch, listing}) {
    // On Linux, writes to this device fail with 'No space left on device'.
    request.stdout_path = "/dev/full";
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "kestrum-physics: cannot write output: No space left on device\n");
  }
}

}  // namespace
}  // namespace kestrum::test
