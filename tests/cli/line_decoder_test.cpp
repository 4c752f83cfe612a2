// The tool's line decoder gives the same lines however its input is cut into
// pieces: a UTF-8 sequence or a CRLF split between two reads stays whole; and
// so does the batch input's conversion of UTF-16, however its bytes arrive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_input.h"
#include "cli/line_reader.h"
#include "cli/plain_line.h"
#include "evaluator/command_parser.h"

namespace kestrum::cli {
namespace {

std::vector<std::u16string> DecodeInPieces(const std::string &input, std::size_t piece) {
  LineDecoder decoder;
  std::vector<std::u16string> lines;
  for (std::size_t start = 0; start < input.size(); start += piece) {
    std::string_view rest = std::string_view(input).substr(start, piece);
    while (decoder.Decode(rest)) lines.emplace_back(decoder.line().text());
  }
  if (decoder.Finish()) lines.emplace_back(decoder.line().text());
  return lines;
}

TEST(LineDecoder, PieceBoundariesChangeNothing) {
  struct Case {
    const char *what;
    std::string input;
    std::vector<std::u16string> lines;
  };
  const std::vector<Case> cases = {
      {"lines, the last without a line end", "ohms_v 2 50\nvelocity", {u"ohms_v 2 50", u"velocity"}},
      {"empty lines count", "\n\n", {u"", u""}},
      {"no input, no line", "", {}},
      {"CR before the line end or at the end is dropped", "a\r\nb\r", {u"a", u"b"}},
      {"a CR within a line stays", "a\rb\n\r\r\n", {u"a\rb", u"\r"}},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", {u"é€😀"}},
      {"a sequence cut by the line end", "\xE2\x82\nx\xE2\x82\r\n", {u"\uFFFD", u"x\uFFFD"}},
      {"a sequence cut by a new start", "\xF0\x9F\x98\xC3\xA9\n", {u"\uFFFD\u00E9"}},
      {"a sequence cut by the end of input", "ok\n\xF0\x9F", {u"ok", u"\uFFFD"}},
      {"NUL cannot stand in a command", std::string("a\0b\0\n", 5), {u"a\uFFFDb\uFFFD"}},
      {"NUL, CR and non-ASCII inside long ASCII runs",
       std::string("abcdefghij\0klmnopqrstuvw\rxyzabcdefgh\xC3\xA9ijklmnopq\n", 48),
       {u"abcdefghij\uFFFDklmnopqrstuvw\rxyzabcdefgh\u00E9ijklmnopq"}},
      {"a CR ending a long ASCII line", "abcdefghijklmno\r\nabcdefg\r\n", {u"abcdefghijklmno", u"abcdefg"}},
      {"only the first 256 characters are kept", std::string(300, 'a') + "\nb", {std::u16string(256, u'a'), u"b"}},
      {"a byte-order mark at the start is skipped", "\xEF\xBB\xBFohms_v\n\xEF\xBB\xBFx\n", {u"ohms_v", u"\uFEFFx"}},
      {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
      {"the start of a mark that breaks off", "\xEF\xBBx\n\xEF", {u"\uFFFDx", u"\uFFFD"}},
      {"a cut mark at the end of the input", "\xEF\xBB", {u"\uFFFD"}},
      {"a pair of units counts as one character", std::string(255, 'a') + "\xF0\x9F\x98\x80\xC3\xA9x\n",
       {std::u16string(255, u'a') + u"\U0001F600"}},
  };
  for (const Case &c : cases) {
    for (std::size_t piece = 1; piece <= c.input.size() + 1; ++piece) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      EXPECT_EQ(DecodeInPieces(c.input, piece), c.lines);
    }
  }
}

std::vector<std::string_view> TokensOf(const CommandTokens &tokens) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < tokens.count; ++i) words.push_back(tokens[i]);
  return words;
}

// The one-pass scan finds the tokens SplitCommand finds, wherever the blanks
// and the line end fall in its eight-byte words, and leaves every line that is
// not plain to the full decoding.
TEST(PlainLine, OnePassFindsWhatTheSplitterFinds) {
  std::mt19937 random(24);
  // Tokens long enough to cross the 64-byte groups the scan takes, controls
  // that belong to a token, and after the line what the next one may hold.
  const std::string pieces[] = {"ohms_v", "2", "1.5e-3", " ", "  ", "\t", " \t ", "x", "carnot_eff", "#",
                                std::string(61, '7'), "\x01", "\x7F", std::string(3, ' ')};
  const std::string next_lines[] = {"after", "", "\xC3\xA9 2", "\t\r\n", "\n"};
  for (int i = 0; i < 20'000; ++i) {
    std::string line;
    for (int n = int(random() % 14); n > 0; --n) line += pieces[random() % std::size(pieces)];
    const bool crlf = random() % 4 == 0;
    const std::string input = line + (crlf ? "\r\n" : "\n") + next_lines[random() % std::size(next_lines)];
    SCOPED_TRACE("\"" + line + "\"");
    PlainLine plain{};
    CommandTokens tokens;
    ASSERT_TRUE(ScanPlainLine(input, plain, tokens));
    EXPECT_EQ(plain.text, line);
    EXPECT_EQ(plain.length, line.size() + (crlf ? 2 : 1));
    EXPECT_EQ(TokensOf(tokens), TokensOf(SplitCommand(line)));
  }
  const std::string not_plain[] = {
      "ohms_v 2 50",              // no line end within the input
      "ohms_v \xC3\xA9 50\n",     // beyond ASCII
      std::string("ohms_v\0 2\n", 10),  // a NUL
      "ohms_v\r2 50\n",           // a CR within the line
      "ohms_v 2 50\r\r\n",        // two CRs
      "ohms_v 2 50 abcdef\r",      // a CR with no line end after it
      std::string(70, 'a') + " \xC3\xA9\n",  // beyond ASCII past the first 64 bytes
      std::string(64, 'a'),        // no line end, the input a whole group
      std::string(63, 'a') + "\r",  // the same, the CR its last byte
      std::string(63, ' ') + "\rx\n",  // a CR past the first group, not before the line end
  };
  for (const std::string &input : not_plain) {
    SCOPED_TRACE("\"" + input + "\"");
    PlainLine plain{};
    CommandTokens tokens;
    EXPECT_FALSE(ScanPlainLine(input, plain, tokens));
  }
}

// A decoder that takes up an input after a line end is past the input's start.
TEST(LineDecoder, AByteOrderMarkAfterTheStartIsACharacter) {
  LineDecoder decoder(false);
  std::string_view input = "\xEF\xBB\xBFx\n";
  ASSERT_TRUE(decoder.Decode(input));
  EXPECT_EQ(decoder.line().text(), u"\uFEFFx");
}

// What a BatchInput gives, read `room` bytes at a time, from a pipe written
// `piece` bytes at a time.
std::string ReadThroughPipe(const std::string &bytes, std::size_t piece, std::size_t room) {
  int ends[2];
  if (pipe(ends) != 0) return "(no pipe)";
  std::thread writer([&] {
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      if (write(ends[1], bytes.data() + at, std::min(piece, bytes.size() - at)) < 0) break;
    close(ends[1]);
  });
  BatchInput input(ends[0]);
  std::string read;
  std::vector<char> buffer(room);
  for (ssize_t count; (count = input.Read(buffer.data(), room)) != 0;) {
    if (count < 0) {
      read += "(error: " + input.ErrorText(errno) + ")";
      break;
    }
    read.append(buffer.data(), static_cast<std::size_t>(count));
  }
  writer.join();
  close(ends[0]);
  return read;
}

TEST(BatchInput, Utf16BecomesUtf8HoweverItsBytesArrive) {
  struct Case {
    const char *what;
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"UTF-8 stays as it is", "ohms_v\xC3\xA9\n", "ohms_v\xC3\xA9\n"},
      {"too short to tell", "o", "o"},
      {"UTF-16LE, the mark dropped", std::string("\xFF\xFEo\0\r\0\n\0", 8), "o\r\n"},
      {"UTF-16BE", std::string("\xFE\xFF\0o\0\xE9", 6), "o\xC3\xA9"},
      {"a pair and a unit of three bytes", std::string("\xFF\xFE\x3D\xD8\x00\xDE\xAC\x20", 8),
       "\xF0\x9F\x98\x80\xE2\x82\xAC"},
      {"lone halves, a pair cut by the end, an odd byte",
       std::string("\xFF\xFE\x00\xDEx\0\x3D\xD8y\0\x3D\xD8", 12) , "\xEF\xBF\xBDx\xEF\xBF\xBDy\xEF\xBF\xBD"},
      {"an odd last byte", std::string("\xFF\xFEx\0y", 5), "x\xEF\xBF\xBD"},
      {"a mark alone", "\xFF\xFE", ""},
      {"NUL units stay for the decoder to replace", std::string("\xFF\xFE\0\0a\0", 6), std::string("\0a", 2)},
      {"no mark", std::string("o\0h\0", 4), "(error: UTF-16 text without a byte-order mark (save it as UTF-8, or as "
                                                "UTF-16 with one))"},
  };
  for (const Case &c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      for (const std::size_t room : {std::size_t{8}, std::size_t{9}, std::size_t{4096}}) {
        SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece) + ", room " + std::to_string(room));
        EXPECT_EQ(ReadThroughPipe(c.bytes, piece, room), c.utf8);
      }
    }
  }
}

TEST(LineDecoder, BlankAndCommentLinesGoByTheirFirstVisibleCharacter) {
  struct Case {
    const char *what;
    std::string line;
    bool blank;
    bool comment;
  };
  const std::vector<Case> cases = {
      {"empty", "", true, false},
      {"spaces, tabs and a CR before the line end", " \t \r", true, false},
      {"a CR within the line is visible", " \rx", false, false},
      {"# after blanks", " \t# note", false, true},
      {"# after a letter", "x #", false, false},
      {"a NUL is visible", std::string(" \0", 2), false, false},
      {"non-ASCII before #", "\t\xC3\xA9#", false, false},
      {"an invalid byte before #", "\xFF#", false, false},
      {"# past the kept characters", std::string(300, ' ') + "#", false, true},
      {"a letter past the kept characters", std::string(300, '\t') + "x", false, false},
      {"blanks past the kept characters", std::string(300, ' '), true, false},
  };
  for (const Case &c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, c.line.size() + 1}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      LineDecoder decoder;
      const std::string input = c.line + "\n";
      bool ended = false;
      for (std::size_t start = 0; start < input.size(); start += piece) {
        std::string_view rest = std::string_view(input).substr(start, piece);
        ended = decoder.Decode(rest);
      }
      ASSERT_TRUE(ended);
      EXPECT_EQ(decoder.line().IsBlank(), c.blank);
      EXPECT_EQ(decoder.line().IsComment(), c.comment);
    }
  }
}

}  // namespace
}  // namespace kestrum::cli
