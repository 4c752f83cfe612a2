// Feeds arbitrary bytes to CalcPhysics as UTF-16LE commands and judges every
// answer. The command is copied into storage of exactly its size, so a read past
// its terminator is caught by AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "KestrumCalculatorPhysics.h"
#include "fuzz/answer_oracle.h"

namespace {

// Code units in hex, up to the terminator or `limit`.
void PrintUnits(const char *title, const char16_t *text, std::size_t limit) {
  std::fprintf(stderr, "%s:", title);
  for (std::size_t i = 0; i < limit && text[i] != 0; ++i) std::fprintf(stderr, " %04X", unsigned(text[i]));
  std::fputc('\n', stderr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Two bytes per code unit; an odd last byte is dropped. An embedded NUL ends
  // the command, as it does for any caller.
  std::vector<char16_t> command(size / 2 + 1);
  for (std::size_t i = 0; i + 1 < command.size(); ++i) command[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  command.back() = 0;
  const std::u16string_view seen(command.data());

  const char16_t *answer = CalcPhysics(command.data());
  if (const char *fault = kestrum::fuzzing::FindFault(seen, answer)) {
    std::fprintf(stderr, "wrong answer: %s\n", fault);
    PrintUnits("command", command.data(), command.size());
    if (answer != nullptr) PrintUnits("answer", answer, 80);
    std::abort();
  }
  return 0;
}
