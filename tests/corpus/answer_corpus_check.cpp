// Answers the answer corpus and writes it, or checks it against the reference
// answers that the x86-64 Linux build wrote:
//   answer_corpus_check write FILE           one "command<TAB>answer" line each
//   answer_corpus_check check DIGEST [FILE]  every answer against FILE when
//                                            given, and all of them against the
//                                            reference's FNV-1a digest
// The corpus is answered on the main thread and on a started thread, which on
// some targets run with different floating-point settings; both must agree.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#ifndef __wasi__
#include <thread>
#endif
#include <vector>

#include "answer_corpus.h"
#include "interface/calc_physics.h"

namespace {

// One line of the reference: the command, a tab, the answer with every
// character outside printable ASCII as \u{hex}.
std::string ReferenceLine(const std::string &command) {
  std::u16string wide(command.begin(), command.end());
  std::string line = command + "\t";
  for (char16_t c : kestrum::Calculate(wide.c_str()).text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      line += char(c);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\u{%X}", unsigned(c));
      line += escaped;
    }
  }
  return line + "\n";
}

std::vector<std::string> AnswerAll(const std::vector<std::string> &commands) {
  std::vector<std::string> lines;
  lines.reserve(commands.size());
  for (const std::string &command : commands) lines.push_back(ReferenceLine(command));
  return lines;
}

std::uint64_t Fnv1a(const std::vector<std::string> &lines) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const std::string &line : lines)
    for (unsigned char c : line) hash = (hash ^ c) * 0x100000001b3;
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

bool ReadLines(const char *path, std::vector<std::string> &lines) {
  std::FILE *file = std::fopen(path, "rb");  // binary: the same bytes on every target
  if (!file) return false;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    line += char(c);
    if (c == '\n') lines.push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(file);
  return true;
}

std::string WithoutNewline(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return std::string(line);
}

// Prints each differing line, the first 20 in full, and returns their count.
std::size_t CountDifferences(const char *what, const std::vector<std::string> &lines,
                             const std::vector<std::string> &expected) {
  std::size_t differences = 0;
  for (std::size_t i = 0; i < lines.size() || i < expected.size(); ++i) {
    const std::string here = i < lines.size() ? lines[i] : "(none)\n";
    const std::string there = i < expected.size() ? expected[i] : "(none)\n";
    if (here == there) continue;
    if (++differences <= 20)
      std::printf("line %zu differs %s:\n  here:      %s\n  reference: %s\n", i + 1, what, WithoutNewline(here).c_str(),
                  WithoutNewline(there).c_str());
  }
  return differences;
}

int Write(const char *path) {
  const std::vector<std::string> lines = AnswerAll(kestrum::corpus::AnswerCorpusCommands());
  std::FILE *file = std::fopen(path, "wb");
  if (!file) {
    std::printf("cannot write %s\n", path);
    return 1;
  }
  for (const std::string &line : lines) std::fwrite(line.data(), 1, line.size(), file);
  if (std::fclose(file) != 0) {
    std::printf("cannot write %s\n", path);
    return 1;
  }
  std::printf("wrote %zu answers to %s, digest %s\n", lines.size(), path, Hex(Fnv1a(lines)).c_str());
  return 0;
}

int Check(const char *digest, const char *reference_path) {
  const std::vector<std::string> commands = kestrum::corpus::AnswerCorpusCommands();
  const std::vector<std::string> lines = AnswerAll(commands);
  std::vector<std::string> on_thread = lines;
#ifndef __wasi__  // a WebAssembly module has the one thread
  std::thread([&] { on_thread = AnswerAll(commands); }).join();
#endif

  std::size_t differences = CountDifferences("between the main thread and a started thread", on_thread, lines);
  if (reference_path) {
    std::vector<std::string> reference;
    if (!ReadLines(reference_path, reference)) {
      std::printf("cannot read the reference answers %s\n", reference_path);
      return 1;
    }
    differences += CountDifferences("from the reference", lines, reference);
  }
  const std::string actual = Hex(Fnv1a(lines));
  if (differences == 0 && actual != digest) {
    std::printf("the answers' digest is %s, the reference's %s\n", actual.c_str(), digest);
    differences = 1;
  }
  if (differences != 0) {
    std::printf("%zu of %zu answers differ\n", differences, lines.size());
    return 1;
  }
  std::printf("all %zu answers match the reference%s\n", lines.size(), reference_path ? " line by line" : "'s digest");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "check") == 0) return Check(argv[2], argc == 4 ? argv[3] : nullptr);
  std::printf("usage: answer_corpus_check write FILE | check DIGEST [FILE]\n");
  return 2;
}
