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
  };
  for (const Case &c : cases) {
    for (std::size_t piece = 1; piece <= c.input.size() + 1; ++piece) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      EXPECT_EQ(DecodeInPieces(c.input, piece), c.lines);
    }
  }
}

}  // namespace
}  // namespace kestrum::cli
