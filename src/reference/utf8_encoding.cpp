#include "reference/utf8_encoding.h"

#include <cstdint>
#include <cstring>

#include "interface/windows1252.h"

namespace kestrum {

std::size_t Windows1252ToUtf8(std::string_view narrow, char *out) {
  // Answers are nearly always ASCII, which UTF-8 keeps as it is: eight bytes at
  // a time while no byte has its top bit set.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= narrow.size(); i += 8) {
    std::memcpy(&word, narrow.data() + i, 8);
    if ((word & kHighBits) != 0) break;
    std::memcpy(out + i, &word, 8);
  }
  std::size_t length = i;
  for (; i < narrow.size(); ++i) {
    const auto byte = static_cast<unsigned char>(narrow[i]);
    if (byte < 0x80)
      out[length++] = static_cast<char>(byte);
    else
      length += std::size_t(EncodeUtf8(FromWindows1252(byte), out + length));
  }
  return length;
}

void AppendWindows1252AsUtf8(std::string_view narrow, std::string &out) {
  const std::size_t start = out.size();
  out.resize(start + kMaxUtf8PerWindows1252 * narrow.size());
  out.resize(start + Windows1252ToUtf8(narrow, out.data() + start));
}

}  // namespace kestrum
