// The tool's line decoder gives the same lines however its input is cut into
// pieces: a UTF-8 sequence or a CRLF split between two reads stays whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/line_reader.h"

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
