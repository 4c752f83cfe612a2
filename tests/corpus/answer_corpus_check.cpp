// Answers the answer corpus and writes it, or checks it against the answers
// recorded for each formula word, by their FNV-1a digest:
//   answer_corpus_check write FILE DIGESTS    one "command<TAB>answer" line each,
//                                             written only while every recorded
//                                             digest agrees, so that FILE keeps
//                                             the last agreeing answers
//   answer_corpus_check check DIGESTS [FILE]  every word's answers against DIGESTS
//                                             and, when FILE is at hand, each
//                                             answer against FILE's
//   answer_corpus_check record DIGESTS        adds the digests of the words that
//                                             have none (a new formula's); a
//                                             recorded digest is never changed
// DIGESTS holds a "word digest" line per formula word (and the diffraction,
// compton and other rows' extra commands count under their word). The corpus
// is answered on the main thread and on a started thread, which on some
// targets run with different floating-point settings; both must agree.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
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

void Hash(std::uint64_t &hash, std::string_view text) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3;
}

std::string_view WordOf(std::string_view line) { return line.substr(0, line.find_first_of(" \t")); }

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

// Each word's digest over its answer lines, in corpus order.
std::map<std::string, std::uint64_t, std::less<>> DigestsByWord(const std::vector<std::string> &lines) {
  std::map<std::string, std::uint64_t, std::less<>> digests;
  for (const std::string &line : lines) Hash(digests.try_emplace(std::string(WordOf(line)), 0xcbf29ce484222325).first->second, line);
  return digests;
}

struct Recorded {
  std::vector<std::pair<std::string, std::string>> digests;  // in the file's order
  const std::string *Find(std::string_view word) const {
    for (const auto &[recorded_word, digest] : digests)
      if (recorded_word == word) return &digest;
    return nullptr;
  }
};

bool ReadDigests(const char *path, Recorded &recorded) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  for (const std::string &line : lines) {
    const std::string text = WithoutNewline(line);
    if (text.empty() || text.front() == '#') continue;
    const std::size_t space = text.find(' ');
    recorded.digests.emplace_back(text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1));
  }
  return true;
}

// The words whose answers changed or are gone, and those not yet recorded.
struct Comparison {
  std::vector<std::string> changed, unrecorded;
};

Comparison Compare(const std::vector<std::string> &lines, const Recorded &recorded) {
  Comparison comparison;
  const auto digests = DigestsByWord(lines);
  for (const auto &[word, digest] : recorded.digests) {
    const auto found = digests.find(word);
    if (found == digests.end())
      comparison.changed.push_back("'" + word + "': recorded, but no answers have that word now");
    else if (Hex(found->second) != digest)
      comparison.changed.push_back("'" + word + "': digest " + Hex(found->second) + ", recorded " + digest);
  }
  for (const auto &[word, digest] : digests)
    if (!recorded.Find(word)) comparison.unrecorded.push_back("'" + word + "' (digest " + Hex(digest) + ")");
  return comparison;
}

// Prints the answers that differ from those of the same command in `older`,
// the first 20 in full, and returns their count.
std::size_t CountChangedAnswers(const char *what, const std::vector<std::string> &lines,
                                const std::vector<std::string> &older) {
  std::map<std::string_view, std::string_view> older_answers;
  for (const std::string &line : older) older_answers.emplace(std::string_view(line).substr(0, line.find('\t')), line);
  std::size_t differences = 0;
  for (const std::string &line : lines) {
    const auto found = older_answers.find(std::string_view(line).substr(0, line.find('\t')));
    if (found == older_answers.end() || found->second == line) continue;
    if (++differences <= 20)
      std::printf("an answer differs %s:\n  now:    %s\n  before: %s\n", what, WithoutNewline(line).c_str(),
                  WithoutNewline(found->second).c_str());
  }
  return differences;
}

std::vector<std::string> CorpusAnswers() { return AnswerAll(kestrum::corpus::AnswerCorpusCommands()); }

int Write(const char *path, const char *digests_path) {
  const std::vector<std::string> lines = CorpusAnswers();
  Recorded recorded;
  if (!ReadDigests(digests_path, recorded)) {
    std::printf("cannot read the recorded digests %s\n", digests_path);
    return 1;
  }
  if (!Compare(lines, recorded).changed.empty()) {
    std::printf("kept the older answers in %s: some differ from the recorded ones (the corpus test says which)\n",
                path);
    return 0;
  }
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
  std::printf("wrote %zu answers to %s\n", lines.size(), path);
  return 0;
}

int Record(const char *digests_path) {
  Recorded recorded;
  if (!ReadDigests(digests_path, recorded)) {
    std::printf("cannot read the recorded digests %s\n", digests_path);
    return 1;
  }
  std::string added;
  for (const auto &[word, digest] : DigestsByWord(CorpusAnswers()))
    if (!recorded.Find(word)) added += word + " " + Hex(digest) + "\n";
  if (added.empty()) {
    std::printf("every word's answers are recorded in %s\n", digests_path);
    return 0;
  }
  std::FILE *file = std::fopen(digests_path, "ab");
  if (!file || std::fwrite(added.data(), 1, added.size(), file) != added.size() || std::fclose(file) != 0) {
    std::printf("cannot write %s\n", digests_path);
    return 1;
  }
  std::printf("recorded in %s:\n%s", digests_path, added.c_str());
  return 0;
}

int Check(const char *digests_path, const char *older_path) {
  const std::vector<std::string> commands = kestrum::corpus::AnswerCorpusCommands();
  const std::vector<std::string> lines = AnswerAll(commands);
  std::vector<std::string> on_thread = lines;
#ifndef __wasi__  // a WebAssembly module has the one thread
  std::thread([&] { on_thread = AnswerAll(commands); }).join();
#endif
  std::size_t differences = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (on_thread[i] != lines[i] && ++differences <= 20)
      std::printf("an answer differs between the main thread and a started thread:\n  main:    %s\n  started: %s\n",
                  WithoutNewline(lines[i]).c_str(), WithoutNewline(on_thread[i]).c_str());

  Recorded recorded;
  if (!ReadDigests(digests_path, recorded)) {
    std::printf("cannot read the recorded digests %s\n", digests_path);
    return 1;
  }
  const Comparison comparison = Compare(lines, recorded);
  std::vector<std::string> older;
  const bool older_at_hand = older_path && ReadLines(older_path, older);
  if (older_at_hand) differences += CountChangedAnswers("from the older answers", lines, older);
  if (!comparison.changed.empty()) {
    std::printf("the answers of %zu formula words differ from those recorded in %s:\n", comparison.changed.size(),
                digests_path);
    for (const std::string &change : comparison.changed) std::printf("  %s\n", change.c_str());
    if (!older_at_hand)
      std::printf("(no older answers at hand to say which commands changed: a build whose answers agreed writes "
                  "them)\n");
    std::printf("if they changed on purpose, replace those lines with the digests above\n");
  }
  if (!comparison.unrecorded.empty()) {
    std::printf("no answers are recorded in %s for:\n", digests_path);
    for (const std::string &word : comparison.unrecorded) std::printf("  %s\n", word.c_str());
    std::printf("a new formula's are recorded by `cmake --build --preset test --target record_answers` "
                "(part of `cmake --workflow --preset regenerate`)\n");
  }
  if (differences != 0) std::printf("%zu of %zu answers differ\n", differences, lines.size());
  if (differences != 0 || !comparison.changed.empty() || !comparison.unrecorded.empty()) {
    std::printf("the corpus's answers differ from the record\n");
    return 1;
  }
  std::printf("all %zu answers match the reference%s\n", lines.size(),
              older_at_hand ? ", digest by digest and line by line" : ", digest by digest");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) return Write(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "record") == 0) return Record(argv[2]);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "check") == 0) return Check(argv[2], argc == 4 ? argv[3] : nullptr);
  std::printf("usage: answer_corpus_check write FILE DIGESTS | check DIGESTS [FILE] | record DIGESTS\n");
  return 2;
}
