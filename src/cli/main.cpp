// kestrum-physics WORD [VALUE...]: evaluates one command and prints its answer.
#include <cstdio>
#include <string>

#include "cli/utf8.h"
#include "interface/calc_physics.h"

int main(int argc, char **argv) {
  std::string command;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command += ' ';
    command += argv[i];
  }
  const std::u16string wide = kestrum::cli::Utf8ToUtf16(command);
  const kestrum::WideAnswer answer = kestrum::Calculate(wide.c_str());
  const std::string text = kestrum::cli::Utf16ToUtf8(answer.text) + '\n';
  const bool result = answer.kind == kestrum::AnswerKind::Result || answer.kind == kestrum::AnswerKind::Help;
  std::fputs(text.c_str(), result ? stdout : stderr);
  return result ? 0 : 1;
}
