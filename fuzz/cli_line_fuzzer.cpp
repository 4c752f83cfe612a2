// Feeds arbitrary bytes to the tool's line decoder as batch input and judges
// every line it gives, and the library's answer to it. The input is decoded
// whole, again in pieces that the input chooses, and once more through a file
// descriptor as the tool reads it: all three must give the same lines.
//
// Layout of an input: a first byte whose low three bits are a count n, then n
// piece lengths of one byte each, used in turn; then the batch text. Without
// piece lengths the text is fed one byte at a time.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_text.h"
#include "cli/line_reader.h"
#include "evaluator/dispatcher.h"
#include "fuzz/answer_oracle.h"
#include "interface/calc_physics.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace {

using kestrum::cli::CommandText;
using kestrum::cli::LineDecoder;

struct Line {
  std::u16string text;
  std::string narrow;
  bool blank;
  bool comment;
  bool operator==(const Line &) const = default;
};

Line Copy(const CommandText &line) {
  return {std::u16string(line.text()), std::string(line.narrow()), line.IsBlank(), line.IsComment()};
}

[[noreturn]] void Fail(const char *what, std::size_t line_number, std::u16string_view text) {
  std::fprintf(stderr, "line %zu: %s\nline:", line_number + 1, what);
  for (char16_t c : text) std::fprintf(stderr, " %04X", unsigned(c));
  std::fputc('\n', stderr);
  std::abort();
}

std::vector<Line> DecodeWhole(std::string_view text) {
  std::vector<Line> lines;
  LineDecoder decoder;
  while (decoder.Decode(text)) lines.push_back(Copy(decoder.line()));
  if (decoder.Finish()) lines.push_back(Copy(decoder.line()));
  return lines;
}

std::vector<Line> DecodeInPieces(std::string_view text, std::string_view lengths) {
  std::vector<Line> lines;
  LineDecoder decoder;
  for (std::size_t start = 0, k = 0; start < text.size(); ++k) {
    std::size_t length = lengths.empty() ? 1 : static_cast<unsigned char>(lengths[k % lengths.size()]);
    if (length == 0) {
      // An empty piece must change nothing; one byte follows it so that
      // feeding moves on whatever the lengths are.
      std::string_view nothing;
      if (decoder.Decode(nothing)) Fail("an empty piece completed a line", lines.size(), {});
      length = 1;
    }
    std::string_view piece = text.substr(start, length);
    while (decoder.Decode(piece)) lines.push_back(Copy(decoder.line()));
    start += length;
  }
  if (decoder.Finish()) lines.push_back(Copy(decoder.line()));
  return lines;
}

// Through a descriptor, as the tool reads standard input.
std::vector<Line> ReadFromDescriptor(std::string_view text) {
  static const int fd = memfd_create("cli_line_fuzzer", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size()) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::perror("cli_line_fuzzer: memory file");
    std::abort();
  }
  std::vector<Line> lines;
  kestrum::cli::LineReader reader(fd);
  while (const CommandText *line = reader.Next()) lines.push_back(Copy(*line));
  if (reader.error() != 0) Fail("the descriptor could not be read", lines.size(), {});
  return lines;
}

// An input the reader takes as UTF-16: a byte-order mark of either order, or
// ASCII as UTF-16 without one, which it refuses. Its lines are another text's.
bool ReadAsUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  const auto ascii = [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; };
  return text.size() >= 4 && ((ascii(text[0]) && text[1] == 0 && ascii(text[2]) && text[3] == 0) ||
                              (text[0] == 0 && ascii(text[1]) && text[2] == 0 && ascii(text[3])));
}

// What decides a line's text, from the raw bytes: the bytes between line ends,
// less one CR just before the line end or at the end of the input.
std::vector<std::string_view> RawLines(std::string_view text) {
  std::vector<std::string_view> raw;
  const auto add = [&raw](std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    raw.push_back(line);
  };
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
    add(text.substr(0, end));
  if (!text.empty()) add(text);
  return raw;
}

bool IsBlankByte(char byte) { return byte == ' ' || byte == '\t'; }

// The tool writes a line it echoes, and every answer, as UTF-8 into room for
// three bytes a unit; decoded again, that UTF-8 must give the same text.
bool SurvivesOutput(std::u16string_view text) {
  std::vector<char> utf8(3 * text.size());
  const std::size_t length = kestrum::Utf16ToUtf8(text, utf8.data());
  CommandText decoded;
  kestrum::cli::DecodeCommand(std::string_view(utf8.data(), length), decoded);
  return decoded.text() == text;
}

void CheckLine(const Line &line, std::string_view raw, std::size_t number) {
  const std::u16string_view text = line.text;
  if (text.size() > 2 * CommandText::kKeptCharacters) Fail("more than 512 code units", number, text);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++characters) {
    const char16_t c = text[i];
    if (c == 0) Fail("a NUL in the text", number, text);
    if (c == u'\n') Fail("a line end in the text", number, text);
    if (kestrum::IsLowSurrogate(c)) Fail("a lone low surrogate", number, text);
    if (kestrum::IsHighSurrogate(c)) {
      if (i + 1 == text.size() || !kestrum::IsLowSurrogate(text[i + 1]))
        Fail("a lone high surrogate", number, text);
      ++i;
    }
  }
  if (characters > CommandText::kKeptCharacters) Fail("more than 256 characters", number, text);

  CommandText command;
  kestrum::cli::DecodeCommand(raw, command);
  if (command.text() != text) Fail("the line differs from its bytes decoded at once", number, text);
  if (!SurvivesOutput(text)) Fail("the line changes when written as UTF-8", number, text);

  const auto first = std::find_if_not(raw.begin(), raw.end(), IsBlankByte);
  if (line.blank != (first == raw.end())) Fail("blank is misjudged", number, text);
  if (line.comment != (first != raw.end() && *first == '#')) Fail("comment is misjudged", number, text);
}

void CheckAnswer(const Line &line, std::size_t number) {
  const kestrum::WideAnswer answer = kestrum::Calculate(line.text.c_str());
  if (const char *fault = kestrum::fuzzing::FindFault(line.text, answer.text.data())) {
    std::fprintf(stderr, "wrong answer: %s\nanswer:", fault);
    for (char16_t c : answer.text) std::fprintf(stderr, " %04X", unsigned(c));
    std::fputc('\n', stderr);
    Fail("the library's answer is wrong", number, line.text);
  }
  if (!SurvivesOutput(answer.text)) Fail("the answer changes when written as UTF-8", number, line.text);

  // The tool answers from the narrow text and writes the narrow answer as
  // UTF-8: it must write exactly what the library's answer is in UTF-8.
  char result[kestrum::kResultBufferSize];
  const kestrum::Evaluation narrow = kestrum::EvaluateCommand(line.narrow, result);
  std::string written(kestrum::kMaxUtf8PerWindows1252 * narrow.length, '\0');
  written.resize(kestrum::Windows1252ToUtf8(std::string_view(result, narrow.length), written.data()));
  if (narrow.kind != answer.kind || written != kestrum::Utf16ToUtf8(answer.text))
    Fail("the answer to the narrow text differs from the library's", number, line.text);
}

// Fails at the first line where `other` differs from `lines`, showing its own.
void ExpectSameLines(const std::vector<Line> &lines, const std::vector<Line> &other, const char *what) {
  if (other == lines) return;
  const auto [line, its] = std::mismatch(lines.begin(), lines.end(), other.begin(), other.end());
  Fail(what, std::size_t(line - lines.begin()), its == other.end() ? std::u16string_view() : its->text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  const std::size_t count = size == 0 ? 0 : std::min<std::size_t>(data[0] & 7, size - 1);
  const std::string_view lengths = input.substr(std::min<std::size_t>(size, 1), count);
  const std::string_view text = input.substr(std::min<std::size_t>(size, 1 + count));

  const std::vector<Line> lines = DecodeWhole(text);
  const std::vector<std::string_view> raw = RawLines(text);
  if (lines.size() != raw.size()) {
    const bool tail = !text.empty() && !text.ends_with('\n');
    std::fprintf(stderr, "%zu lines, but %zu line ends and %s\n", lines.size(),
                 std::size_t(std::count(text.begin(), text.end(), '\n')), tail ? "a tail" : "no tail");
    std::abort();
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CheckLine(lines[i], raw[i], i);
    CheckAnswer(lines[i], i);
  }
  ExpectSameLines(lines, DecodeInPieces(text, lengths), "decoding in pieces gave another line");
  if (!ReadAsUtf16(text)) ExpectSameLines(lines, ReadFromDescriptor(text), "reading a descriptor gave another line");
  return 0;
}
